// The Base64 page driven through its text areas and buttons.
#include "Base64Page.h"
#include "MainWindow.h"
#include "TestFiles.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QLayout>
#include <QFileDialog>
#include <QMimeData>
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
        // The added buttons are drawn as secondary ones by their role.
        for (QPushButton *button : page.findChildren<QPushButton *>())
            if (button->property("role").toString() == QLatin1String("secondary"))
                buttons[button->accessibleName()] = button;
        copy = buttons.value(QStringLiteral("Копировать результат"));
        swap = buttons.value(QStringLiteral("Перенести результат в поле ввода"));
        encodeFile = buttons.value(QStringLiteral("Кодировать файл в Base64"));
        decodeFile = buttons.value(QStringLiteral("Декодировать Base64 в файл"));
        cancel = buttons.value(QStringLiteral("Отменить преобразование файла"));
        clearInput = buttons.value(QStringLiteral("Очистить поле ввода"));
        copied = page.findChild<QLabel *>(QStringLiteral("copiedLabel"));
        status = page.findChild<QLabel *>(QStringLiteral("fileStatus"));
    }

    bool complete() const
    {
        return buttons.size() == 6 && copy && swap && encodeFile && decodeFile && cancel && clearInput && copied
            && status;
    }

    QHash<QString, QPushButton *> buttons;
    QPushButton *copy = nullptr;
    QPushButton *swap = nullptr;
    QPushButton *encodeFile = nullptr;
    QPushButton *decodeFile = nullptr;
    QPushButton *cancel = nullptr;
    QPushButton *clearInput = nullptr;
    QLabel *copied = nullptr;
    QLabel *status = nullptr;
};

// A page with both sets of controls found, shown when `shown`.
struct Base64Fixture
{
    explicit Base64Fixture(bool shown)
    {
        if (shown) {
            page.show();
            exposed = QTest::qWaitForWindowExposed(&page);
        }
    }
    bool ready() const { return ui.complete() && extras.complete() && exposed; }

    Base64Page page;
    Base64PageUi ui{page};
    Base64ExtrasUi extras{page};
    bool exposed = true;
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
    void copyTakesOnlyResults_data();
    void copyTakesOnlyResults();
    void droppedFiles_data();
    void droppedFiles();
    void longNamesKeepTheWindowSize_data();
    void longNamesKeepTheWindowSize();
    void largeTextRoundTrip();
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
    }
    // With no result yet there is nothing to copy or move up.
    QVERIFY(!extras.copy->isEnabled() && !extras.swap->isEnabled());
    QVERIFY(extras.encodeFile->isEnabled() && extras.decodeFile->isEnabled());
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
    // The width the window gives the page at 820 × 580.
    page.resize(600, 580);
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

void TestBase64Page::copyTakesOnlyResults_data()
{
    QTest::addColumn<QString>("before"); // encoded first, when not empty, so that a result stands
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("decoding");
    QTest::addColumn<bool>("copyable");

    QTest::newRow("a result is copied") << QString() << QStringLiteral("Привет") << false << true;
    QTest::newRow("an empty input: nothing") << QString() << QString() << false << false;
    QTest::newRow("the warning is not copied") << QString() << QStringLiteral("/w==") << true << false;
    QTest::newRow("nothing decoded from punctuation") << QString() << QStringLiteral("!?.,") << true << false;
    QTest::newRow("a result, then the warning: the warning is not copied")
        << QStringLiteral("Привет") << QStringLiteral("/w==") << true << false;
    QTest::newRow("a result, then an empty one: nothing")
        << QStringLiteral("Привет") << QString() << true << false;
}

void TestBase64Page::copyTakesOnlyResults()
{
    QFETCH(QString, before);
    QFETCH(QString, input);
    QFETCH(bool, decoding);
    QFETCH(bool, copyable);

    Base64Fixture f(false);
    QVERIFY(f.ready());
    Base64PageUi &ui = f.ui;
    Base64ExtrasUi &extras = f.extras;
    if (!before.isEmpty()) {
        ui.convert(before, false);
        QVERIFY(extras.copy->isEnabled() && extras.swap->isEnabled());
    }
    const QString shown = ui.convert(input, decoding);
    QCOMPARE(extras.copy->isEnabled(), copyable);
    QCOMPARE(extras.swap->isEnabled(), copyable);

    QClipboard *clipboard = QGuiApplication::clipboard();
    const QString stale = QStringLiteral("stale clipboard text");
    clipboard->setText(stale, QClipboard::Clipboard);
    QTest::mouseClick(extras.copy, Qt::LeftButton);
    QCOMPARE(clipboard->text(QClipboard::Clipboard), copyable ? shown : stale);
    QCOMPARE(!extras.copied->isHidden(), copyable);
}

namespace {

// A drag that enters `target` and is dropped on it, as the window system
// delivers one; ignored drags go on to the parents that take drops.
void dropOn(QWidget *target, const QList<QUrl> &urls)
{
    QMimeData mime;
    mime.setUrls(urls);
    const QPoint at(target->width() / 2, target->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

} // namespace

void TestBase64Page::droppedFiles_data()
{
    QTest::addColumn<QStringList>("dropped"); // names in the scratch folder; a trailing "/" makes a folder
    QTest::addColumn<bool>("onResult"); // dropped on the result area instead of the input
    QTest::addColumn<QString>("message"); // the status once converted, or the refusal
    QTest::addColumn<QByteArray>("written"); // "out" after the save dialog; empty: no dialog

    const QByteArray bytes("Привет, файл\n");
    QTest::newRow("a file on the input is encoded")
        << QStringList{QStringLiteral("in.txt")} << false
        << QStringLiteral("✓ Файл закодирован в Base64: out (%1 байт)").arg(bytes.toBase64().size())
        << bytes.toBase64();
    QTest::newRow("a .b64 file on the result area is decoded")
        << QStringList{QStringLiteral("in.b64")} << true
        << QStringLiteral("✓ Base64 декодирован в файл: out (%1 байт)").arg(bytes.size()) << bytes;
    QTest::newRow("two files are refused")
        << QStringList{QStringLiteral("in.txt"), QStringLiteral("in.b64")} << false
        << QStringLiteral("⚠ Перетащите один файл: за раз преобразуется только один.") << QByteArray();
    QTest::newRow("a folder is refused")
        << QStringList{QStringLiteral("папка/")} << false
        << QStringLiteral("⚠ «папка» — папка. Перетащите один файл.") << QByteArray();
}

void TestBase64Page::droppedFiles()
{
    QFETCH(QStringList, dropped);
    QFETCH(bool, onResult);
    QFETCH(QString, message);
    QFETCH(QByteArray, written);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray bytes("Привет, файл\n");
    QVERIFY(testsupport::writeFile(dir.filePath(QStringLiteral("in.txt")), bytes));
    QVERIFY(testsupport::writeFile(dir.filePath(QStringLiteral("in.b64")), bytes.toBase64()));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("папка")));
    QList<QUrl> urls;
    for (const QString &name : dropped)
        urls << QUrl::fromLocalFile(dir.filePath(name));

    Base64Fixture f(true);
    QVERIFY(f.ready());
    Base64PageUi &ui = f.ui;
    Base64ExtrasUi &extras = f.extras;
    const QString typed = QStringLiteral("уже набранный текст");
    ui.input->setPlainText(typed);

    dropOn(onResult ? ui.result->viewport() : ui.input->viewport(), urls);
    // The file's address is never typed into the text.
    QCOMPARE(ui.input->toPlainText(), typed);
    auto *dialog = f.page.findChild<QFileDialog *>(QStringLiteral("base64FileDialog"));
    if (written.isEmpty()) {
        QVERIFY(!dialog);
        QCOMPARE(extras.status->accessibleDescription(), message);
        return;
    }
    QVERIFY(dialog);
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    dialog->selectFile(dir.filePath(QStringLiteral("out")));
    static_cast<QDialog *>(dialog)->accept();
    QTRY_COMPARE_WITH_TIMEOUT(extras.status->accessibleDescription(), message, 20000);
    QFile out(dir.filePath(QStringLiteral("out")));
    QVERIFY(out.open(QIODevice::ReadOnly));
    QCOMPARE(out.readAll(), written);
    QCOMPARE(ui.input->toPlainText(), typed);
}

void TestBase64Page::longNamesKeepTheWindowSize_data()
{
    QTest::addColumn<QString>("name"); // of the destination, or of the dropped folder
    QTest::addColumn<QString>("how");

    // 150 Cyrillic letters are 300 bytes, more than a file name may hold:
    // such a name can only fail to be written.
    const QString letters = QStringLiteral("длинноеимяфайлабезпробелов");
    QTest::newRow("written: 120 letters") << letters.repeated(5).left(120) + QStringLiteral(".b64")
                                          << QStringLiteral("written");
    QTest::newRow("not writable: 150 letters") << letters.repeated(6).left(150) << QStringLiteral("unwritable");
    QTest::newRow("a dropped folder: 120 letters") << letters.repeated(5).left(120) << QStringLiteral("folder");
}

void TestBase64Page::longNamesKeepTheWindowSize()
{
    QFETCH(QString, name);
    QFETCH(QString, how);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(testsupport::writeFile(dir.filePath(QStringLiteral("in")), QByteArray("abc")));
    MainWindow window;
    auto *page = new Base64Page;
    window.addPageImpl(page);
    Base64ExtrasUi extras(*page);
    QVERIFY(extras.complete());
    window.resize(820, 580);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.size(), QSize(820, 580));

    if (how == QLatin1String("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(name));
        dropOn(page, {QUrl::fromLocalFile(dir.filePath(name))});
        QCOMPARE(extras.status->accessibleDescription(), QStringLiteral("⚠ «%1» — папка. Перетащите один файл.").arg(name));
    } else {
        const QString to = how == QLatin1String("written") ? dir.filePath(name)
                                                           : dir.filePath(QStringLiteral("нет/") + name);
        page->convertFile(Base64File::Direction::Encode, dir.filePath(QStringLiteral("in")), to);
        const QString expected = how == QLatin1String("written")
            ? QStringLiteral("✓ Файл закодирован в Base64: %1 (4 байт)").arg(name)
            : QStringLiteral("⚠ Не удалось записать файл %1.").arg(name);
        QTRY_COMPARE_WITH_TIMEOUT(extras.status->accessibleDescription(), expected, 20000);
    }
    QCoreApplication::processEvents();
    const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize());
    QVERIFY2(least.width() <= 820 && least.height() <= 580,
             qPrintable(QStringLiteral("the window needs %1 × %2").arg(least.width()).arg(least.height())));
    QCOMPARE(window.size(), QSize(820, 580));
    QVERIFY(extras.status->geometry().right() <= page->width());
    // Shortened in the middle, the whole of it in the tool tip.
    const QString whole = extras.status->accessibleDescription();
    const QString shown = extras.status->text();
    QVERIFY2(shown.contains(QChar(0x2026)) && shown.size() < whole.size(), qPrintable(shown));
    QCOMPARE(extras.status->toolTip(), whole);
    QVERIFY(extras.status->fontMetrics().horizontalAdvance(shown) <= extras.status->contentsRect().width());
    QVERIFY(whole.startsWith(shown.section(QChar(0x2026), 0, 0)) && whole.endsWith(shown.section(QChar(0x2026), 1)));
}

// 50 MB pasted, encoded, copied, moved up, decoded and copied again: what is
// copied is the whole result, byte for byte, though only the beginning shows.
void TestBase64Page::largeTextRoundTrip()
{
    Base64Fixture f(true);
    Base64PageUi &ui = f.ui;
    Base64ExtrasUi &extras = f.extras;
    auto *inputNote = f.page.findChild<QLabel *>(QStringLiteral("inputNote"));
    auto *resultNote = f.page.findChild<QLabel *>(QStringLiteral("resultNote"));
    QVERIFY(f.ready() && inputNote && resultNote);

    const QString line = QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю. 0123456789\n");
    const QString text = line.repeated(int(50 * 1000 * 1000 / line.toUtf8().size()));
    const QString encoded = QString::fromLatin1(text.toUtf8().toBase64());
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(text, QClipboard::Clipboard);
    ui.input->setFocus();
    ui.input->paste();
    QVERIFY(ui.input->toPlainText().size() <= Base64Page::kShownWhole);
    QVERIFY(text.startsWith(ui.input->toPlainText()));
    QVERIFY(!inputNote->isHidden() && !extras.clearInput->isHidden());
    // The notes fit the room the window gives the page at 820 × 580.
    const QSize least = f.page.minimumSizeHint();
    QVERIFY2(least.width() <= 538 && least.height() <= 473,
             qPrintable(QStringLiteral("%1 × %2").arg(least.width()).arg(least.height())));

    QTest::mouseClick(ui.encode, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(extras.copy->isEnabled(), 60000);
    QVERIFY(encoded.startsWith(ui.result->toPlainText()));
    QVERIFY(ui.result->toPlainText().size() <= Base64Page::kShownWhole);
    QVERIFY(!resultNote->isHidden());
    clipboard->clear();
    QTest::mouseClick(extras.copy, Qt::LeftButton);
    QVERIFY(clipboard->text(QClipboard::Clipboard) == encoded);

    QTest::mouseClick(extras.swap, Qt::LeftButton);
    QVERIFY(encoded.startsWith(ui.input->toPlainText()));
    QTest::mouseClick(ui.decode, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(extras.copy->isEnabled(), 60000);
    clipboard->clear();
    QTest::mouseClick(extras.copy, Qt::LeftButton);
    QVERIFY(clipboard->text(QClipboard::Clipboard) == text);

    // Cleared, the input takes typing again and the designed path returns.
    QTest::mouseClick(extras.clearInput, Qt::LeftButton);
    QVERIFY(!ui.input->isReadOnly() && ui.input->toPlainText().isEmpty() && inputNote->isHidden());
    QCOMPARE(ui.convert(QStringLiteral("Привет"), false), QStringLiteral("0J/RgNC40LLQtdGC"));
}

QTEST_MAIN(TestBase64Page)
#include "tst_base64page.moc"
