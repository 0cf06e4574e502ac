// The Base64 page driven through its text areas and buttons.
#include "Base64Page.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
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

QTEST_MAIN(TestBase64Page)
#include "tst_base64page.moc"
