#pragma once

#include <QProxyStyle>

// The platform's own style with one difference: the icon of a line edit's
// clear button is looked up when it is first drawn, or shortly after start,
// rather than when the button is made. On Linux that look-up reads the
// desktop icon theme's index and probes thousands of file names, which took
// longer than building all the pages together; the button is only drawn once
// something is typed.
class ApplicationStyle final : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override;
};

// Installs ApplicationStyle over the platform's style; on Windows, whose
// styles need no icon theme, nothing changes. Call after the application
// object exists, before any widget.
void installApplicationStyle();
