// The Base64 page driven through its text areas and buttons.
#include "Base64Page.h"
#include "TestFiles.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kWarning = QStringLiteral("⚠ Некорректные Base64-данные или данные не в UTF-8.");

struct Base64PageUi
{
    explicit Base64PageUi(Base64Page &page)
    {
        const QList<QPlainTextEdit *> areas = page.findChildren<QPlainTextEdit *>(QStringLiteral("output"));
        const QList<QPushButton *> buttons = page.findChildren<QPushButton *>(QStringLiteral("primaryButton"));
        for (QPlainTextEdit *area : areas)
            (area->isReadOnly() ? result : input) = area;
        for (QPushButton *button : buttons)
            (button->text().startsWith(QStringLiteral("→")) ? decode : encode) = button;
    }

    bool complete() const { return input && result && encode && decode; }

    // Types `text` into the input and presses one of the buttons.
    QString convert(const QString &text, bool decoding)
    {
        input->setPlainText(text);
        QTest::mouseClick(decoding ? decode : encode, Qt::LeftButton);
        return result->toPlainText();
    }

    QPlainTextEdit *input = nullptr;
    QPlainTextEdit *result = nullptr;
    QPushButton *encode = nullptr;
    QPushButton *decode = nullptr;
};

// The controls added below the two areas, found by their accessible names.
struct Base64ExtrasUi
{
    explicit Base64ExtrasUi(Base64Page &page)
    {
        for (QPushButton *button : page.findChildren<QPushButton *>(QStringLiteral("secondaryButton")))
            buttons[button->accessibleName()] = button;
        copy = buttons.value(QStringLiteral("Копировать результат"));
        swap = buttons.value(QStringLiteral("Перенести результат в поле ввода"));
        encodeFile = buttons.value(QStringLiteral("Кодировать файл в Base64"));
        decodeFile = buttons.value(QStringLiteral("Декодировать Base64 в файл"));
        cancel = buttons.value(QStringLiteral("Отменить преобразование файла"));
        copied = page.findChild<QLabel *>(QStringLiteral("copiedLabel"));
        status = page.findChild<QLabel *>(QStringLiteral("fileStatus"));
    }

    bool complete() const
    {
        return buttons.size() == 5 && copy && swap && encodeFile && decodeFile && cancel && copied && status;
    }

    QHash<QString, QPushButton *> buttons;
    QPushButton *copy = nullptr;
    QPushButton *swap = nullptr;
    QPushButton *encodeFile = nullptr;
    QPushButton *decodeFile = nullptr;
    QPushButton *cancel = nullptr;
    QLabel *copied = nullptr;
    QLabel *status = nullptr;
};

} // namespace

class TestBase64Page : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void conversions_data();
    void conversions();
    void decodingAnEncodingGivesTheTextBack_data();
    void decodingAnEncodingGivesTheTextBack();
    void extrasSitBelowTheResult();
    void copyIsConfirmedBriefly();
    void swapMovesTheResultIntoTheInput_data();
    void swapMovesTheResultIntoTheInput();
    void filesThroughThePage_data();
    void filesThroughThePage();
    void cancellingAFileWritesNothing();
};

void TestBase64Page::defaults()
{
    Base64Page page;
    Base64PageUi ui(page);
    QVERIFY(ui.complete());
    QCOMPARE(ui.input->placeholderText(), QStringLiteral("Введите текст или Base64-данные"));
    QCOMPARE(ui.result->placeholderText(), QStringLiteral("Результат"));
    QCOMPARE(ui.encode->text(), QStringLiteral("Кодировать →"));
    QCOMPARE(ui.decode->text(), QStringLiteral("→ Декодировать"));
    QCOMPARE(ui.result->toPlainText(), QString());

    page.resize(700, 500);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Input above the buttons, result below; encode left of decode.
    QVERIFY(ui.input->y() < ui.encode->y() && ui.encode->y() < ui.result->y());
    QVERIFY(ui.encode->x() < ui.decode->x());
    // The two areas share the free height.
    QVERIFY(qAbs(ui.input->height() - ui.result->height()) <= 1);
}

void TestBase64Page::conversions_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("decoding");
    QTest::addColumn<QString>("expected");

    const bool encode = false;
    const bool decode = true;
    QTest::newRow("encoding empty input") << QString() << encode << QString();
    QTest::newRow("decoding empty input") << QString() << decode << QString();
    QTest::newRow("Cyrillic is encoded as UTF-8, two bytes a letter")
        << QStringLiteral("Привет") << encode << QStringLiteral("0J/RgNC40LLQtdGC");
    QTest::newRow("a line break is the single byte 0x0A") << QStringLiteral("a\nb") << encode << QStringLiteral("YQpi");
    QTest::newRow("spaces are kept when encoding") << QStringLiteral(" a ") << encode << QStringLiteral("IGEg");
    QTest::newRow("Cyrillic decodes from UTF-8")
        << QStringLiteral("0J/RgNC40LLQtdGC") << decode << QStringLiteral("Привет");
    QTest::newRow("split over lines and surrounded by spaces")
        << QStringLiteral("  0J/R\ngNC4 \n  0LLQtdGC\n ") << decode << QStringLiteral("Привет");
    QTest::newRow("without its pad characters") << QStringLiteral("YQ") << decode << QStringLiteral("a");
    QTest::newRow("with its pad characters") << QStringLiteral("YQ==") << decode << QStringLiteral("a");
    QTest::newRow("letters of other scripts are skipped") << QStringLiteral("ЖYQ==Ж") << decode << QStringLiteral("a");
    QTest::newRow("punctuation only gives nothing, no message")
        << QStringLiteral("!?.,;: -_=") << decode << QString();
    QTest::newRow("a single 0xFF byte is not UTF-8") << QStringLiteral("/w==") << decode << kWarning;
    QTest::newRow("the UTF-8 form of U+FFFD warns as well") << QStringLiteral("77+9") << decode << kWarning;
    // "subjects?" is c3ViamVjdHM/ in the standard alphabet; the URL-safe "_"
    // is skipped, so the last character is lost.
    QTest::newRow("URL-safe alphabet is not understood")
        << QStringLiteral("c3ViamVjdHM_") << decode << QStringLiteral("subjects");
}

void TestBase64Page::conversions()
{
    QFETCH(QString, input);
    QFETCH(bool, decoding);
    QFETCH(QString, expected);

    Base64Page page;
    Base64PageUi ui(page);
    QVERIFY(ui.complete());
    ui.result->setPlainText(QStringLiteral("previous result"));
    QCOMPARE(ui.convert(input, decoding), expected);
    QCOMPARE(ui.input->toPlainText(), input);
    QVERIFY(ui.encode->isEnabled() && ui.decode->isEnabled());
}

void TestBase64Page::decodingAnEncodingGivesTheTextBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const QString mixed = QStringLiteral("Привет, мир!\n\tвторая строка ✓ 🔧 \n");
    QTest::newRow("mixed scripts, emoji, tabs and line breaks") << mixed << mixed;
    QTest::newRow("a single character") << QStringLiteral("x") << QStringLiteral("x");
    QTest::newRow("text holding U+FFFD comes back as the warning")
        << QStringLiteral("a\uFFFDb") << kWarning;
}

void TestBase64Page::decodingAnEncodingGivesTheTextBack()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    Base64Page page;
    Base64PageUi ui(page);
    QVERIFY(ui.complete());
    const QString encoded = ui.convert(text, false);
    QVERIFY(!encoded.isEmpty());
    QCOMPARE(ui.convert(encoded, true), expected);
}

void TestBase64Page::extrasSitBelowTheResult()
{
    Base64Page page;
    Base64PageUi ui(page);
    Base64ExtrasUi extras(page);
    QVERIFY(ui.complete() && extras.complete());
    QCOMPARE(extras.copy->text(), QStringLiteral("Копировать"));
    QCOMPARE(extras.swap->text(), QStringLiteral("⇅"));
    QCOMPARE(extras.status->text(), QString());
    QCOMPARE(extras.copied->accessibleName(), QStringLiteral("Результат скопирован"));
    QCOMPARE(extras.status->accessibleName(), QStringLiteral("Состояние преобразования файла"));

    // Beside the navigation, a window 820 px wide leaves the page about 600.
    QVERIFY2(page.minimumSizeHint().width() <= 600, qPrintable(QString::number(page.minimumSizeHint().width())));
    page.resize(600, 580);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(!extras.cancel->isVisible() && !extras.copied->isVisible());
    for (QPushButton *button : {extras.copy, extras.swap, extras.encodeFile, extras.decodeFile}) {
        QVERIFY2(button->y() > ui.result->geometry().bottom(), qPrintable(button->accessibleName()));
        QVERIFY2(button->geometry().right() <= page.width(), qPrintable(button->accessibleName()));
        QVERIFY(button->isEnabled());
    }
}

void TestBase64Page::copyIsConfirmedBriefly()
{
    Base64Page page;
    Base64PageUi ui(page);
    Base64ExtrasUi extras(page);
    QVERIFY(ui.complete() && extras.complete());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    const QString encoded = ui.convert(QStringLiteral("Привет"), false);
    QTest::mouseClick(extras.copy, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(QClipboard::Clipboard), encoded);
    QVERIFY(extras.copied->isVisible());
    QCOMPARE(extras.copied->text(), QStringLiteral("Скопировано"));
    QTRY_VERIFY_WITH_TIMEOUT(!extras.copied->isVisible(), 5000);
}

void TestBase64Page::swapMovesTheResultIntoTheInput_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("decoding");
    QTest::addColumn<QString>("inputAfter");
    QTest::addColumn<QString>("resultAfter");

    QTest::newRow("an encoding, ready to decode back")
        << QStringLiteral("Привет") << false << QStringLiteral("0J/RgNC40LLQtdGC") << QString();
    QTest::newRow("a decoding, ready to encode back")
        << QStringLiteral("0J/RgNC40LLQtdGC") << true << QStringLiteral("Привет") << QString();
    QTest::newRow("the warning stays, the input is kept") << QStringLiteral("/w==") << true << QStringLiteral("/w==")
                                                         << kWarning;
    QTest::newRow("an empty result changes nothing") << QStringLiteral("!!") << true << QStringLiteral("!!") << QString();
}

void TestBase64Page::swapMovesTheResultIntoTheInput()
{
    QFETCH(QString, input);
    QFETCH(bool, decoding);
    QFETCH(QString, inputAfter);
    QFETCH(QString, resultAfter);

    Base64Page page;
    Base64PageUi ui(page);
    Base64ExtrasUi extras(page);
    QVERIFY(ui.complete() && extras.complete());
    ui.convert(input, decoding);
    QTest::mouseClick(extras.swap, Qt::LeftButton);
    QCOMPARE(ui.input->toPlainText(), inputAfter);
    QCOMPARE(ui.result->toPlainText(), resultAfter);
}

void TestBase64Page::filesThroughThePage_data()
{
    QTest::addColumn<bool>("decoding");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("written"); // empty: nothing may be written
    QTest::addColumn<QString>("message");

    QByteArray binary(70000, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>(i * 7);
    QTest::newRow("a binary file encodes")
        << false << binary << binary.toBase64()
        << QStringLiteral("✓ Файл закодирован в Base64: out (%1 байт)").arg(binary.toBase64().size());
    QTest::newRow("Base64 in lines decodes to the bytes")
        << true << QByteArray("AP8Q\r\nYWJj\r\n") << QByteArray::fromHex("00ff10616263")
        << QStringLiteral("✓ Base64 декодирован в файл: out (6 байт)");
    QTest::newRow("bad Base64 is reported, no file written")
        << true << QByteArray("YWJj\nYW*j\n") << QByteArray()
        << QStringLiteral("⚠ Некорректные Base64-данные (позиция 7), файл не записан.");
}

void TestBase64Page::filesThroughThePage()
{
    QFETCH(bool, decoding);
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, written);
    QFETCH(QString, message);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(testsupport::writeFile(dir.filePath(QStringLiteral("in")), source));
    Base64Page page;
    Base64ExtrasUi extras(page);
    QVERIFY(extras.complete());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    page.convertFile(decoding ? Base64File::Direction::Decode : Base64File::Direction::Encode,
                     dir.filePath(QStringLiteral("in")), dir.filePath(QStringLiteral("out")));
    QVERIFY(extras.status->text().startsWith(QStringLiteral("⏳ ")));
    QVERIFY(!extras.encodeFile->isEnabled() && !extras.decodeFile->isEnabled() && extras.cancel->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(extras.status->text(), message, 20000);
    QVERIFY(extras.encodeFile->isEnabled() && extras.decodeFile->isEnabled() && !extras.cancel->isVisible());

    QFile out(dir.filePath(QStringLiteral("out")));
    if (written.isEmpty()) {
        QVERIFY(!out.exists());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("in")});
    } else {
        QVERIFY(out.open(QIODevice::ReadOnly));
        QVERIFY(out.readAll() == written);
    }
}

void TestBase64Page::cancellingAFileWritesNothing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(testsupport::makeSparseFile(dir.filePath(QStringLiteral("big")), qint64(1) << 30));
    Base64Page page;
    Base64ExtrasUi extras(page);
    QVERIFY(extras.complete());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    page.convertFile(Base64File::Direction::Encode, dir.filePath(QStringLiteral("big")),
                     dir.filePath(QStringLiteral("big.b64")));
    QTRY_VERIFY(extras.cancel->isVisible());
    QTest::mouseClick(extras.cancel, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(extras.status->text(), QStringLiteral("Преобразование отменено, файл не записан."), 10000);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("big")});
    QVERIFY(extras.encodeFile->isEnabled());
}

QTEST_MAIN(TestBase64Page)
#include "tst_base64page.moc"
