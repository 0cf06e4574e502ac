#pragma once

// What the tests of the pages that run a console program share.

#include "CommandPage.h"
#include "ProgramCommand.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace commandpage {

constexpr int kRunMs = 30000;
inline const QString kFinishedOk = QStringLiteral("— Завершено (код 0) —");

// Runs a real program with the trace page's argument rule.
class FixedProgramPage : public CommandPage
{
public:
    explicit FixedProgramPage(const QString &programPath)
        : CommandPage(QStringLiteral("Fixed"), QString(), QString())
        , path(programPath)
    {
    }
    QString program() const override { return path; }
    QStringList arguments(const QString &host) const override { return traceArguments(path, host); }

private:
    QString path;
};

struct Widgets
{
    QLineEdit *input;
    QPushButton *button;
    QPlainTextEdit *output;
};

inline Widgets widgetsOf(const CommandPage &page)
{
    return {page.findChild<QLineEdit *>(QStringLiteral("input")),
            page.findChild<QPushButton *>(QStringLiteral("primaryButton")),
            page.findChild<QPlainTextEdit *>(QStringLiteral("output"))};
}

// Types `host`, clicks the button and waits until the page is idle again.
inline void runAndWait(const Widgets &w, const QString &host)
{
    w.input->setText(host);
    QTest::mouseClick(w.button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w.button->isEnabled(), kRunMs);
}

} // namespace commandpage
