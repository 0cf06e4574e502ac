// hashprobe <file> [algorithm-index] [--all]: the file hash page, as a user
// drives it, in a process of its own (so a test can preload a library into
// it). Prints what the result field shows once "Вычислить" has done; with
// --all, "Все алгоритмы" is ticked first.
// hashprobe --sums <checksum file>: prints the summary line once the files
// the list names have been checked.
#include "HashPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

// The page hashes on a worker; its button is enabled again once it is done.
void waitIdle(const HashPage &page)
{
    const auto *button = page.findChild<QPushButton *>(QStringLiteral("primaryButton"));
    while (button && !button->isEnabled())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool every = args.removeAll(QStringLiteral("--all")) > 0;
    if (args.size() < 2)
        return 2;
    HashPage page;
    if (args.at(1) == QLatin1String("--sums")) {
        auto *summary = page.findChild<QLabel *>(QStringLiteral("checksumSummary"));
        if (args.size() < 3 || !summary)
            return 3;
        page.verifyChecksumFile(args.at(2));
        waitIdle(page);
        const QByteArray shown = summary->text().toUtf8();
        std::fwrite(shown.constData(), 1, static_cast<size_t>(shown.size()), stdout);
        return 0;
    }
    auto *path = page.findChild<QLineEdit *>(QStringLiteral("input"));
    auto *result = page.findChild<QLineEdit *>(QStringLiteral("hashResult"));
    auto *button = page.findChild<QPushButton *>(QStringLiteral("primaryButton"));
    auto *algorithm = page.findChild<QComboBox *>();
    if (!path || !result || !button || !algorithm)
        return 3;
    path->setText(args.at(1));
    if (auto *all = page.findChild<QCheckBox *>(QStringLiteral("allAlgorithms")); every && all)
        all->setChecked(true);
    else if (every)
        return 3;
    if (args.size() > 2)
        algorithm->setCurrentIndex(args.at(2).toInt());
    button->click();
    waitIdle(page);
    const QByteArray shown = result->text().toUtf8();
    std::fwrite(shown.constData(), 1, static_cast<size_t>(shown.size()), stdout);
    return 0;
}
