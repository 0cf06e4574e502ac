#pragma once

// The site check as its tests drive it, on every system: its widgets, and a
// check from the typed host to the verdict.

#include "NetworkPage.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace testsupport {

// Ten requests one second apart, with room to spare.
constexpr int kSiteCheckMs = 30000;

struct SiteCheckWidgets
{
    QLineEdit *edit = nullptr;
    QPushButton *button = nullptr;
    QLabel *label = nullptr;
};

inline SiteCheckWidgets siteCheckWidgets(const NetworkPage &page)
{
    return {page.findChild<QLineEdit *>(QStringLiteral("addressEdit")),
            page.findChild<QPushButton *>(QStringLiteral("primaryButton")),
            page.findChild<QLabel *>(QStringLiteral("resultLabel"))};
}

// Types `host`, clicks the button and waits for the check to end (the button
// takes clicks again). False when it did not end in time.
[[nodiscard]] inline bool runSiteCheck(const SiteCheckWidgets &w, const QString &host)
{
    w.edit->setText(host);
    QTest::mouseClick(w.button, Qt::LeftButton);
    return QTest::qWaitFor([&w] { return w.button->isEnabled(); }, kSiteCheckMs);
}

} // namespace testsupport
