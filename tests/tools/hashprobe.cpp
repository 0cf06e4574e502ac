// hashprobe <file> [algorithm-index]: the file hash page, as a user drives
// it, in a process of its own (so a test can preload a library into it).
// Prints what the result field shows once "Вычислить" has done.
#include "HashPage.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return 2;
    HashPage page;
    auto *path = page.findChild<QLineEdit *>(QStringLiteral("input"));
    auto *result = page.findChild<QLineEdit *>(QStringLiteral("hashResult"));
    auto *button = page.findChild<QPushButton *>(QStringLiteral("primaryButton"));
    auto *algorithm = page.findChild<QComboBox *>();
    if (!path || !result || !button || !algorithm)
        return 3;
    path->setText(args.at(1));
    if (args.size() > 2)
        algorithm->setCurrentIndex(args.at(2).toInt());
    button->click();
    const QByteArray shown = result->text().toUtf8();
    std::fwrite(shown.constData(), 1, static_cast<size_t>(shown.size()), stdout);
    return 0;
}
