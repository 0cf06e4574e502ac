// everydayshots <dir> <tag> [moment...]: everyday moments of the real window, driven
// through its controls, at 820 × 580 and 1366 × 768, offscreen:
// <dir>/<moment>-<width>x<height>-<tag>.png. Each line printed names a
// picture and the size the window had when it was taken. The moment "pages"
// draws every page as it opens, "sysinfo-adapters" the computer facts page
// with its network adapters; both are drawn only when asked for by name.
// Only controls found by their object names and texts are used, so that the
// program builds and runs against earlier states of the pages too.
#include "Base64Page.h"
#include "HashPage.h"
#include "HostHistory.h"
#include "MainWindow.h"
#include "PageList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QAbstractTextDocumentLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

QString outDir;
QString tag;
QTemporaryDir *files = nullptr;

bool write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QAbstractButton *buttonNamed(QWidget *page, const QString &text)
{
    for (auto *button : page->findChildren<QAbstractButton *>())
        if (button->text() == text)
            return button;
    return nullptr;
}

QWidget *showPage(MainWindow &window, int index)
{
    window.findChild<QButtonGroup *>()->button(index)->click();
    QTest::qWait(200);
    return window.findChild<QStackedWidget *>()->widget(index);
}

void save(MainWindow &window, const QString &moment, const QSize &size)
{
    QTest::qWait(300);
    const QString name = QStringLiteral("%1-%2x%3-%4.png").arg(moment).arg(size.width()).arg(size.height()).arg(tag);
    QPixmap picture = window.grab();
    // A popup list is a window of its own: drawn in where it stands.
    QPainter painter(&picture);
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != &window && top->isVisible() && (top->windowFlags() & Qt::Popup) == Qt::Popup)
            painter.drawPixmap(top->mapToGlobal(QPoint(0, 0)) - window.mapToGlobal(QPoint(0, 0)), top->grab());
    painter.end();
    picture.save(outDir + QLatin1Char('/') + name);
    const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize());
    std::printf("%s: window %d × %d, least %d × %d\n", qPrintable(name), window.width(), window.height(),
                least.width(), least.height());
    std::fflush(stdout);
}

// Waits until `done` holds, serving the event loop, for at most `ms`.
bool waitFor(const std::function<bool()> &done, int ms)
{
    return QTest::qWaitFor(done, ms);
}

// Types `text` into the page's field named `field`, clicks the page's primary
// button and waits, at most `ms`, until it takes clicks again.
void runCheck(QWidget *page, const QString &field, const QString &text, int ms)
{
    page->findChild<QLineEdit *>(field)->setText(text);
    auto *start = page->findChild<QAbstractButton *>(QStringLiteral("primaryButton"));
    start->click();
    waitFor([start] { return start->isEnabled(); }, ms);
}

// A file whose 120-letter Cyrillic name has no space (240 bytes, about the
// most a file system takes), converted to Base64.
void base64LongName(MainWindow &window, const QSize &size)
{
    auto *page = qobject_cast<Base64Page *>(showPage(window, 11));
    const QString name = QStringLiteral("ОченьДлинноеИмяФайла").repeated(6);
    const QString from = files->filePath(name + QStringLiteral(".txt"));
    write(from, "Привет, мир!\n");
    page->convertFile(Base64File::Direction::Encode, from, files->filePath(name + QStringLiteral(".b64")));
    QTest::qWait(1500);
    save(window, QStringLiteral("base64-long-name"), size);
}

// Every character set unticked: the error stands in the password field.
void passwordError(MainWindow &window, const QSize &size)
{
    QWidget *page = showPage(window, 10);
    for (auto *box : page->findChildren<QCheckBox *>())
        if (box->isChecked())
            box->click();
    if (auto *generate = page->findChild<QAbstractButton *>(QStringLiteral("primaryButton")))
        generate->click();
    save(window, QStringLiteral("password-error"), size);
}

void passwordGenerated(MainWindow &window, const QSize &size)
{
    QWidget *page = showPage(window, 10);
    if (auto *generate = page->findChild<QAbstractButton *>(QStringLiteral("primaryButton")))
        generate->click();
    save(window, QStringLiteral("password-field"), size);
}

// "Фраза" chosen: six Russian words with capitals and a digit.
void passwordPhrase(MainWindow &window, const QSize &size)
{
    QWidget *page = showPage(window, 10);
    if (auto *phrase = page->findChild<QAbstractButton *>(QStringLiteral("phraseModeButton")))
        phrase->click();
    if (auto *words = page->findChild<QSpinBox *>(QStringLiteral("wordsSpin")))
        words->setValue(6);
    for (const char *name : {"capitalsCheck", "digitCheck"})
        if (auto *box = page->findChild<QCheckBox *>(QLatin1String(name)))
            box->setChecked(true);
    if (auto *generate = page->findChild<QAbstractButton *>(QStringLiteral("primaryButton")))
        generate->click();
    save(window, QStringLiteral("password-phrase"), size);
}

// A SHA-256 digest verified against the expected one, then SHA-1 chosen.
void hashCaption(MainWindow &window, const QSize &size)
{
    QWidget *page = showPage(window, 9);
    const QString path = files->filePath(QStringLiteral("образ-диска.iso"));
    write(path, QByteArray(3 * 1024 * 1024, 'z'));
    auto *pathEdit = page->findChild<QLineEdit *>(QStringLiteral("input"));
    auto *hash = page->findChild<QAbstractButton *>(QStringLiteral("primaryButton"));
    auto *result = page->findChild<QLineEdit *>(QStringLiteral("hashResult"));
    pathEdit->setText(path);
    hash->click();
    waitFor([&] { return hash->isEnabled() && result->text().size() == 64; }, 30000);
    if (auto *expected = page->findChild<QLineEdit *>(QStringLiteral("expectedHash")))
        expected->setText(result->text());
    page->findChild<QComboBox *>()->setCurrentIndex(1);
    save(window, QStringLiteral("hash-caption"), size);
}

// "Все алгоритмы": the eight digests of a file, the pasted SHA-512 found among them.
void hashAllDigests(MainWindow &window, const QSize &size)
{
    QWidget *page = showPage(window, 9);
    const QByteArray content(3 * 1024 * 1024, 'z');
    const QString path = files->filePath(QStringLiteral("образ-диска.iso"));
    write(path, content);
    page->findChild<QLineEdit *>(QStringLiteral("input"))->setText(path);
    page->findChild<QCheckBox *>(QStringLiteral("allAlgorithms"))->setChecked(true);
    auto *hash = page->findChild<QAbstractButton *>(QStringLiteral("primaryButton"));
    hash->click();
    waitFor([&] { return hash->isEnabled(); }, 30000);
    if (auto *expected = page->findChild<QLineEdit *>(QStringLiteral("expectedHash")))
        expected->setText(QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha512).toHex()));
    save(window, QStringLiteral("hash-all"), size);
}

// The same page idle and while a large file is hashed.
void hashBusy(MainWindow &window, const QSize &size)
{
    QWidget *page = showPage(window, 9);
    const QString path = files->filePath(QStringLiteral("large.bin"));
    QFile sparse(path);
    if (sparse.open(QIODevice::WriteOnly))
        sparse.resize(qint64(8) * 1024 * 1024 * 1024);
    sparse.close();
    page->findChild<QLineEdit *>(QStringLiteral("input"))->setText(path);
    page->findChild<QComboBox *>()->setCurrentIndex(3);
    save(window, QStringLiteral("hash-idle"), size);
    auto *hash = page->findChild<QAbstractButton *>(QStringLiteral("primaryButton"));
    // The click may only return once the hash is over: the picture is taken from within.
    QTimer::singleShot(700, &window, [&window, page, size] {
        save(window, QStringLiteral("hash-busy"), size);
        if (QAbstractButton *cancel = buttonNamed(page, QStringLiteral("Отмена")))
            cancel->click();
    });
    hash->click();
    waitFor([&] { return hash->isEnabled(); }, 120000);
    QFile::remove(path);
}

// A name that does not resolve, checked by the real ping.
void siteUnresolved(MainWindow &window, const QSize &size)
{
    QWidget *page = showPage(window, 0);
    runCheck(page, QStringLiteral("addressEdit"), QStringLiteral("no-such-host.invalid"), 60000);
    save(window, QStringLiteral("site-unresolved"), size);
}

// Hosts checked earlier, offered as the address is typed.
void completionList(MainWindow &window, const QSize &size)
{
    for (const char *host : {"example.net", "example.org", "example.com"})
        HostHistory::remember(QString::fromLatin1(host));
    QWidget *page = showPage(window, 0);
    auto *address = page->findChild<QLineEdit *>(QStringLiteral("addressEdit"));
    window.activateWindow();
    address->setFocus();
    QTest::keyClicks(address, QStringLiteral("exa"));
    save(window, QStringLiteral("completion-list"), size);
}

// The real ping of this machine, to its end.
void pingOutput(MainWindow &window, const QSize &size)
{
    QWidget *page = showPage(window, 1);
    runCheck(page, QStringLiteral("input"), QStringLiteral("127.0.0.1"), 60000);
    save(window, QStringLiteral("ping-output"), size);
}

// Loopback told to ignore ping, where the namespace allows it (run under
// tests/network/run-with-test-dns.sh), and a web server on port 80.
bool ignorePing(bool ignore)
{
    QFile setting(QStringLiteral("/proc/sys/net/ipv4/icmp_echo_ignore_all"));
    return setting.open(QIODevice::WriteOnly) && setting.write(ignore ? "1\n" : "0\n") == 2;
}

// A site that serves the web and ignores ping.
void siteIgnoresPing(MainWindow &window, const QSize &size)
{
    QTcpServer web;
    web.listen(QHostAddress::LocalHost, 80);
    ignorePing(true);
    QWidget *page = showPage(window, 0);
    runCheck(page, QStringLiteral("addressEdit"), QStringLiteral("127.0.0.1"), 60000);
    ignorePing(false);
    save(window, QStringLiteral("site-ignores-ping"), size);
}

// A result, then the field changed to another host.
void siteResultChanged(MainWindow &window, const QSize &size)
{
    QWidget *page = showPage(window, 0);
    runCheck(page, QStringLiteral("addressEdit"), QStringLiteral("127.0.0.1"), 60000);
    page->findChild<QLineEdit *>(QStringLiteral("addressEdit"))->setText(QStringLiteral("127.0.0.2"));
    save(window, QStringLiteral("site-result-changed"), size);
}

// A port check of a name the resolver does not know, and the list's field
// with its hint.
void portUnresolved(MainWindow &window, const QSize &size)
{
    QWidget *page = showPage(window, 4);
    runCheck(page, QStringLiteral("input"), QStringLiteral("nosuch.zelvarix.test"), 10000);
    save(window, QStringLiteral("port-unresolved"), size);
}

// A list of ports checked, one open and the rest closed.
void portList(MainWindow &window, const QSize &size)
{
    QTcpServer web;
    web.listen(QHostAddress::LocalHost, 8080);
    QWidget *page = showPage(window, 4);
    page->findChild<QLineEdit *>(QStringLiteral("input"))->setText(QStringLiteral("127.0.0.1"));
    page->findChild<QLineEdit *>(QStringLiteral("portList"))->setText(QStringLiteral("22, 80, 443, 8080-8084"));
    auto *start = page->findChild<QAbstractButton *>(QStringLiteral("portListButton"));
    start->click();
    waitFor([&] { return start->isEnabled(); }, 10000);
    save(window, QStringLiteral("port-list"), size);
}

// The real ping of a host that answers nothing, four seconds in.
void pingSilentHost(MainWindow &window, const QSize &size)
{
    ignorePing(true);
    QWidget *page = showPage(window, 1);
    page->findChild<QLineEdit *>(QStringLiteral("input"))->setText(QStringLiteral("127.0.0.1"));
    auto *start = page->findChild<QAbstractButton *>(QStringLiteral("primaryButton"));
    start->click();
    QTest::qWait(4200);
    save(window, QStringLiteral("ping-silent-host"), size);
    // Then stopped by the person.
    if (QAbstractButton *stop = buttonNamed(page, QStringLiteral("Остановить")))
        stop->click();
    waitFor([&] { return start->isEnabled(); }, 10000);
    ignorePing(false);
    save(window, QStringLiteral("ping-stopped"), size);
}

// A trace of a name the resolver does not know, in the view the page opens on.
void traceUnresolved(MainWindow &window, const QSize &size)
{
    QWidget *page = showPage(window, 3);
    runCheck(page, QStringLiteral("input"), QStringLiteral("nosuch.zelvarix.test"), 30000);
    save(window, QStringLiteral("trace-unresolved"), size);
}

// A query sent to a server where nothing listens.
void dnsDeadServer(MainWindow &window, const QSize &size)
{
    QWidget *page = showPage(window, 2);
    QLineEdit *server = page->findChild<QLineEdit *>(QStringLiteral("dnsServerEdit"));
    if (!server) {
        for (auto *edit : page->findChildren<QLineEdit *>())
            if (edit->objectName() != QLatin1String("input") && edit->isVisible())
                server = edit;
    }
    if (server)
        server->setText(QStringLiteral("127.0.0.9"));
    runCheck(page, QStringLiteral("input"), QStringLiteral("zelvarix.test"), 30000);
    save(window, QStringLiteral("dns-dead-server"), size);
}

// A list of 40 sums, one file changed since and one gone.
void hashListFailures(MainWindow &window, const QSize &size)
{
    auto *page = qobject_cast<HashPage *>(showPage(window, 9));
    QDir folder(files->filePath(QStringLiteral("выпуск")));
    folder.mkpath(QStringLiteral("."));
    QByteArray list;
    for (int i = 1; i <= 40; ++i) {
        const QString name = QStringLiteral("файл-%1.bin").arg(i, 2, 10, QLatin1Char('0'));
        const QByteArray content = name.toUtf8().repeated(1000);
        write(folder.filePath(name), content);
        list += QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex() + "  " + name.toUtf8() + "\n";
    }
    write(folder.filePath(QStringLiteral("SHA256SUMS")), list);
    write(folder.filePath(QStringLiteral("файл-17.bin")), "changed");
    QFile::remove(folder.filePath(QStringLiteral("файл-33.bin")));
    page->verifyChecksumFile(folder.filePath(QStringLiteral("SHA256SUMS")));
    auto *hash = page->findChild<QAbstractButton *>(QStringLiteral("primaryButton"));
    waitFor([&] { return hash->isEnabled(); }, 30000);
    save(window, QStringLiteral("hash-list-failures"), size);
    if (auto *failuresOnly = page->findChild<QCheckBox *>(QStringLiteral("failuresOnly"))) {
        failuresOnly->click();
        save(window, QStringLiteral("hash-list-failures-only"), size);
    }
}

// A digest of a file deep in long folders, its path then edited.
void hashLongCaption(MainWindow &window, const QSize &size)
{
    QWidget *page = showPage(window, 9);
    const QString folders = QStringLiteral("Документы/Рабочие материалы отдела/Архив выпусков за 2026 год");
    QDir(files->path()).mkpath(folders);
    const QString path = files->filePath(folders + QStringLiteral("/Установочный образ системы, выпуск 2026.iso"));
    write(path, QByteArray(1024 * 1024, 'z'));
    auto *pathEdit = page->findChild<QLineEdit *>(QStringLiteral("input"));
    auto *hash = page->findChild<QAbstractButton *>(QStringLiteral("primaryButton"));
    pathEdit->setText(path);
    hash->click();
    waitFor([&] { return hash->isEnabled(); }, 30000);
    pathEdit->setText(path.chopped(1));
    save(window, QStringLiteral("hash-long-caption"), size);
}

// The keyboard's place in the navigation, reached with Tab.
void navigationFocus(MainWindow &window, const QSize &size)
{
    showPage(window, 1);
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        std::fprintf(stderr, "the window did not become active: no focus to draw\n");
    window.findChild<QButtonGroup *>()->button(2)->setFocus(Qt::TabFocusReason);
    save(window, QStringLiteral("navigation-focus"), size);
}

// The computer facts page once its network adapters are read (in the
// namespaces of tests/system/run-with-test-adapters.sh, its test links) and
// copied, and
// again in the narrowest window, scrolled to the adapters.
void sysinfoAdapters(MainWindow &window, const QSize &size)
{
    QStackedWidget *stack = window.findChild<QStackedWidget *>();
    for (int i = 0; i < stack->count(); ++i) {
        auto *info = stack->widget(i)->findChild<QTextEdit *>(QStringLiteral("infoText"));
        if (!info)
            continue;
        showPage(window, i);
        waitFor([&] { return !info->toPlainText().contains(QStringLiteral("Чтение…")); }, 10000);
        buttonNamed(stack->widget(i), QStringLiteral("Копировать всё"))->click();
        save(window, QStringLiteral("sysinfo-adapters"), size);
        if (size != QSize(820, 580))
            return;
        const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize());
        window.resize(least);
        QTest::qWait(200);
        const QTextBlock heading = info->document()->findBlock(
            int(info->toPlainText().indexOf(QStringLiteral("Сетевые адаптеры"))));
        info->verticalScrollBar()->setValue(int(info->document()->documentLayout()->blockBoundingRect(heading).top()));
        save(window, QStringLiteral("sysinfo-adapters-narrow"), least);
    }
}

// Every page as it opens, for looking over: asked for by name only.
void everyPage(MainWindow &window, const QSize &size)
{
    const int count = window.findChild<QStackedWidget *>()->count();
    for (int i = 0; i < count; ++i) {
        showPage(window, i);
        save(window, QStringLiteral("page-%1").arg(i + 1, 2, 10, QLatin1Char('0')), size);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // One roomy screen, so that the window is as large as asked.
    QTemporaryDir config;
    QFile screens(config.filePath(QStringLiteral("screens.json")));
    if (!config.isValid() || !screens.open(QIODevice::WriteOnly))
        return 2;
    screens.write(R"({"screens": [{"name": "roomy", "x": 0, "y": 0, "width": 1920, "height": 1080,
        "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    screens.close();
    const QString start = QDir::currentPath();
    QDir::setCurrent(config.path());
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=screens.json");
    QApplication app(argc, argv);
    QDir::setCurrent(start);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: everydayshots <dir> <tag> [moment...]\n");
        return 2;
    }
    outDir = args.at(1);
    tag = args.at(2);
    QDir().mkpath(outDir);
    QTemporaryDir dir;
    files = &dir;

    const QStringList chosen = args.mid(3);
    QList<QPair<QString, std::function<void(MainWindow &, const QSize &)>>> moments = {
        {QStringLiteral("base64-long-name"), base64LongName}, {QStringLiteral("password-error"), passwordError},
        {QStringLiteral("password-field"), passwordGenerated}, {QStringLiteral("hash-caption"), hashCaption},
        {QStringLiteral("password-phrase"), passwordPhrase},
        {QStringLiteral("hash-busy"), hashBusy},           {QStringLiteral("site-unresolved"), siteUnresolved},
        {QStringLiteral("hash-all"), hashAllDigests},
        {QStringLiteral("completion-list"), completionList},
        {QStringLiteral("ping-output"), pingOutput},
    };
    if (chosen.contains(QStringLiteral("sysinfo-adapters")))
        moments.append({QStringLiteral("sysinfo-adapters"), sysinfoAdapters});
    // Bad-day moments, at the least size only; the network ones want the test
    // namespace of tests/network/run-with-test-dns.sh.
    const QList<QPair<QString, std::function<void(MainWindow &, const QSize &)>>> badDay = {
        {QStringLiteral("site-ignores-ping"), siteIgnoresPing}, {QStringLiteral("site-result-changed"), siteResultChanged},
        {QStringLiteral("port-unresolved"), portUnresolved},   {QStringLiteral("port-list"), portList},
        {QStringLiteral("navigation-focus"), navigationFocus},   {QStringLiteral("ping-silent-host"), pingSilentHost},
        {QStringLiteral("trace-unresolved"), traceUnresolved},   {QStringLiteral("dns-dead-server"), dnsDeadServer},
        {QStringLiteral("hash-list-failures"), hashListFailures}, {QStringLiteral("hash-long-caption"), hashLongCaption},
    };
    if (chosen.contains(QStringLiteral("pages")))
        moments.append({QStringLiteral("pages"), everyPage});
    const int everyday = int(moments.size());
    moments += badDay;
    for (const QSize size : {QSize(820, 580), QSize(1366, 768)}) {
        for (int i = 0; i < int(moments.size()); ++i) {
            const auto &moment = moments.at(i);
            if (!chosen.isEmpty() && !chosen.contains(moment.first))
                continue;
            if (i >= everyday && size != QSize(820, 580))
                continue;
            MainWindow window;
            populateMainWindow(window);
            window.resize(size);
            window.show();
            if (!QTest::qWaitForWindowExposed(&window))
                return 1;
            moment.second(window, size);
        }
    }
    return 0;
}
