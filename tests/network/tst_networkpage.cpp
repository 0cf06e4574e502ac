#include "HostHistory.h"
#include "NetworkIsolation.h"
#include "NetworkPage.h"
#include "PingPage.h"
#include "PingSummary.h"
#include "PageKit.h"
#include "PortPage.h"
#include "SiteCheck.h"
#include "WebProbe.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QCompleter>
#include <QFile>
#include <QProgressBar>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTime>
#include <QTest>
#include <QVBoxLayout>
#include <QScopeGuard>

#include <memory>
#include <vector>

using namespace testsupport;

namespace {

const QString kData = QStringLiteral(ZELVARIX_TEST_DATA);

QString errorHtml(const QString &text)
{
    return QStringLiteral("<span style='color:#c62828; font-size:12pt;'>") + text + QStringLiteral("</span>");
}

// A `ping` of our own, first on the search path: it notes its arguments,
// insists on the C wording in UTF-8 and prints `body`.
class FakePing
{
public:
    explicit FakePing(const QString &body)
    {
        QFile f(dir.filePath(QStringLiteral("ping")));
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write the fake ping");
        f.write("#!/bin/sh\n"
                "printf '%s\\n' \"$*\" >> '" + calls().toLocal8Bit() + "'\n"
                "[ \"$LC_ALL\" = C.UTF-8 ] || exit 3\n"
                + body.toLocal8Bit() + "\n");
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
    QString path() const { return dir.path(); }
    QString calls() const { return dir.filePath(QStringLiteral("calls")); }
    QStringList callLines() const
    {
        QFile f(calls());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir dir;
};

} // namespace

class TestNetworkPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void defaults();
    void refusedHostsStartNothing_data();
    void refusedHostsStartNothing();
    void realPingOfLoopback();
    void outputOfFakePing_data();
    void outputOfFakePing();
    void clickWhileRunningIsIgnored();
    void missingPingFailsAtOnce();
    void crashedPingIsAFailureWhateverItPrinted();
    void progressFollowsTheOutputAsItArrives_data();
    void progressFollowsTheOutputAsItArrives();
    void resultCanBeSelected();
    void failureReasonUnderTheVerdict_data();
    void failureReasonUnderTheVerdict();
    void webAnswerBesidePing_data();
    void webAnswerBesidePing();
    void resultSaysWhatItIsFor();
    void focusComesBackToTheInput_data();
    void focusComesBackToTheInput();
    void typedHostsAreOfferedOnEveryNetworkPage();
    void completionListLetsAClickThrough();
    void completionListClosesOnKeys_data();
    void completionListClosesOnKeys();

private:
    void usePath(const QString &dir) { qputenv("PATH", (dir + QLatin1Char(':')).toLocal8Bit() + originalPath); }

    QByteArray originalPath;
};

void TestNetworkPage::initTestCase()
{
    // The site check also resolves the host and connects to its web ports.
    const QString problem = networkIsolationProblem();
    if (!problem.isEmpty())
        QFAIL(qPrintable(problem));
    originalPath = qgetenv("PATH");
}

void TestNetworkPage::cleanup()
{
    qputenv("PATH", originalPath);
}

void TestNetworkPage::defaults()
{
    NetworkPage page;
    const SiteCheckWidgets w = siteCheckWidgets(page);
    QVERIFY(w.edit && w.button && w.label);
    auto *layout = qobject_cast<QVBoxLayout *>(page.layout());
    QVERIFY(layout);
    // The five designed items, then the progress of a check and the caption
    // of what the result is for below them.
    QCOMPARE(layout->count(), 7);
    QCOMPARE(layout->itemAt(6)->widget()->objectName(), QStringLiteral("siteResultCaption"));

    QCOMPARE(w.edit->placeholderText(), QStringLiteral("Введите IP или домен"));
    QVERIFY(w.edit->isClearButtonEnabled());
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        QCOMPARE(w.edit->palette().color(group, QPalette::PlaceholderText), QColor(QStringLiteral("#9aa0a6")));

    QCOMPARE(w.button->text(), QStringLiteral("Проверить"));
    QCOMPARE(layout->itemAt(3)->widget(), w.button);
    QCOMPARE(layout->itemAt(3)->alignment(), Qt::AlignLeft);

    QCOMPARE(w.label->text(), QStringLiteral("Здесь будет показан результат."));
    QCOMPARE(w.label->textFormat(), Qt::RichText);
    QVERIFY(w.label->wordWrap());
    QCOMPARE(w.label->alignment(), Qt::AlignLeft | Qt::AlignTop);
    QCOMPARE(layout->stretch(4), 1);
}

void TestNetworkPage::refusedHostsStartNothing_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty") << QString() << QStringLiteral("Введите IP-адрес или домен.");
    QTest::newRow("blanks only") << QStringLiteral("  \t ") << QStringLiteral("Введите IP-адрес или домен.");
    QTest::newRow("flood option") << QStringLiteral("-f") << QStringLiteral("Некорректный адрес.");
    QTest::newRow("option before a host, after blanks")
        << QStringLiteral("  -s 65000 127.0.0.1") << QStringLiteral("Некорректный адрес.");
    // `ping` would read these as other addresses: 010 is octal 8.
    QTest::newRow("zero-padded address") << QStringLiteral(" 010.000.000.001")
                                         << QStringLiteral("Адрес 010.000.000.001 записан неоднозначно: уберите ведущие нули");
    QTest::newRow("short address") << QStringLiteral("127.1")
                                   << QStringLiteral("Адрес 127.1 записан неоднозначно: нужны четыре десятичных числа "
                                                     "от 0 до 255 через точку");
}

void TestNetworkPage::refusedHostsStartNothing()
{
    QFETCH(QString, host);
    QFETCH(QString, message);
    FakePing ping(QStringLiteral("cat '%1/linux-all-replies.txt'").arg(kData));
    usePath(ping.path());

    NetworkPage page;
    const SiteCheckWidgets w = siteCheckWidgets(page);
    w.edit->setText(host);
    QTest::mouseClick(w.button, Qt::LeftButton);
    QCOMPARE(w.label->text(), errorHtml(message));
    QVERIFY(w.edit->isEnabled());
    QVERIFY(w.button->isEnabled());
    QCOMPARE(w.edit->text(), host);

    // Only the valid check that follows reaches `ping`.
    QVERIFY(runSiteCheck(w, QStringLiteral("127.0.0.1")));
    QCOMPARE(ping.callLines(), QStringList{QStringLiteral("-c 10 -W 1 127.0.0.1")});
}

void TestNetworkPage::realPingOfLoopback()
{
    NetworkPage page;
    const SiteCheckWidgets w = siteCheckWidgets(page);
    w.edit->setText(QStringLiteral("  127.0.0.1  "));
    QTest::mouseClick(w.button, Qt::LeftButton);
    QCOMPARE(w.label->text(), QStringLiteral("⏳ Проверка... выполняется 10 ping-запросов"));
    QVERIFY(!w.edit->isEnabled());
    QVERIFY(!w.button->isEnabled());

    QTRY_VERIFY_WITH_TIMEOUT(w.button->isEnabled(), kSiteCheckMs);
    QVERIFY(w.edit->isEnabled());
    const QString html = w.label->text();
    QVERIFY2(html.contains(QStringLiteral("color:#2e7d32;'>🟢 Доступен</div>")), qPrintable(html));
    QVERIFY(html.contains(QRegularExpression(QStringLiteral("Средний ping:</td><td>\\d+\\.\\d\\d ms</td>"))));
    QVERIFY(html.contains(QStringLiteral("Отправлено пакетов:</td><td>10</td>")));
    QVERIFY(html.contains(QStringLiteral("Получено пакетов:</td><td>10</td>")));
    QVERIFY(html.contains(QStringLiteral("Потеря пакетов:</td><td>0%</td>")));
}

void TestNetworkPage::outputOfFakePing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("cells");

    const QString up = QStringLiteral("color:#2e7d32;'>🟢 Доступен</div>");
    const QString down = QStringLiteral("color:#c62828;'>🔴 Недоступен</div>");
    auto cells = [](const QString &verdict, const char *avg, const char *sent, const char *received,
                    const char *loss) {
        return QStringList{verdict,
                           QStringLiteral("<td>%1 ms</td>").arg(QString::fromUtf8(avg)),
                           QStringLiteral("Отправлено пакетов:</td><td>%1</td>").arg(QString::fromUtf8(sent)),
                           QStringLiteral("Получено пакетов:</td><td>%1</td>").arg(QString::fromUtf8(received)),
                           QStringLiteral("Потеря пакетов:</td><td>%1%</td>").arg(QString::fromUtf8(loss))};
    };
    QTest::newRow("windows en, all replies")
        << QStringLiteral("windows-en-all-replies.txt") << 0 << cells(up, "23.00", "10", "10", "0");
    QTest::newRow("windows ru, some timed out")
        << QStringLiteral("windows-ru-some-timed-out.txt") << 0 << cells(up, "23.00", "10", "7", "30");
    QTest::newRow("windows ru, destination unreachable")
        << QStringLiteral("windows-ru-unreachable.txt") << 0 << cells(down, "—", "10", "0", "—");
    QTest::newRow("windows en, all timed out")
        << QStringLiteral("windows-en-all-timed-out.txt") << 1 << cells(down, "—", "10", "0", "—");
    QTest::newRow("linux, +3 errors, exit code 1")
        << QStringLiteral("linux-errors.txt") << 1 << cells(up, "31.40", "10", "7", "30");
}

void TestNetworkPage::outputOfFakePing()
{
    QFETCH(QString, file);
    QFETCH(int, exitCode);
    QFETCH(QStringList, cells);
    FakePing ping(QStringLiteral("cat '%1/%2'\nexit %3").arg(kData, file).arg(exitCode));
    usePath(ping.path());

    NetworkPage page;
    const SiteCheckWidgets w = siteCheckWidgets(page);
    QVERIFY(runSiteCheck(w, QStringLiteral(" 127.0.0.1\t")));
    QCOMPARE(ping.callLines(), QStringList{QStringLiteral("-c 10 -W 1 127.0.0.1")});
    for (const QString &cell : cells)
        QVERIFY2(w.label->text().contains(cell), qPrintable(cell + QStringLiteral(" in ") + w.label->text()));
}

void TestNetworkPage::clickWhileRunningIsIgnored()
{
    FakePing ping(QStringLiteral("sleep 1\ncat '%1/linux-all-replies.txt'").arg(kData));
    usePath(ping.path());

    NetworkPage page;
    const SiteCheckWidgets w = siteCheckWidgets(page);
    w.edit->setText(QStringLiteral("127.0.0.1"));
    QTest::mouseClick(w.button, Qt::LeftButton);
    QTRY_COMPARE(ping.callLines().size(), 1);
    QVERIFY(QMetaObject::invokeMethod(&page, "onCheckClicked"));
    QCOMPARE(w.label->text(), QStringLiteral("⏳ Проверка... выполняется 10 ping-запросов"));
    QTRY_VERIFY_WITH_TIMEOUT(w.button->isEnabled(), kSiteCheckMs);
    QVERIFY(w.label->text().contains(QStringLiteral("🟢 Доступен")));
    QCOMPARE(ping.callLines().size(), 1);
}

void TestNetworkPage::missingPingFailsAtOnce()
{
    QTemporaryDir empty;
    qputenv("PATH", empty.path().toLocal8Bit());

    NetworkPage page;
    const SiteCheckWidgets w = siteCheckWidgets(page);
    w.edit->setText(QStringLiteral("127.0.0.1"));
    for (int attempt = 0; attempt < 2; ++attempt) {
        QTest::mouseClick(w.button, Qt::LeftButton);
        QTRY_COMPARE(w.label->text(), errorHtml(QStringLiteral("Не удалось выполнить ping.")));
        QVERIFY(w.edit->isEnabled());
        QVERIFY(w.button->isEnabled());
        w.label->clear();
    }
}

void TestNetworkPage::crashedPingIsAFailureWhateverItPrinted()
{
    QTemporaryDir scratch;
    const QString marker = scratch.filePath(QStringLiteral("crashed-once"));
    FakePing ping(QStringLiteral("cat '%1/linux-all-replies.txt'\n"
                                 "[ -e '%2' ] && exit 0\n"
                                 "touch '%2'\n"
                                 "kill -9 $$")
                      .arg(kData, marker));
    usePath(ping.path());

    NetworkPage page;
    const SiteCheckWidgets w = siteCheckWidgets(page);
    QVERIFY(runSiteCheck(w, QStringLiteral("127.0.0.1")));
    QCOMPARE(w.label->text(), errorHtml(QStringLiteral("Не удалось выполнить ping.")));

    // The failure is forgotten once shown: the next run is judged by its output.
    QTest::mouseClick(w.button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w.button->isEnabled(), kSiteCheckMs);
    QVERIFY2(w.label->text().contains(QStringLiteral("🟢 Доступен")), qPrintable(w.label->text()));
    QCOMPARE(ping.callLines().size(), 2);
}

void TestNetworkPage::progressFollowsTheOutputAsItArrives_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("linesBeforePause");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("replies");
    QTest::addColumn<QString>("finalCaption");

    // The first lines, then a pause that the page must not wait for; at the
    // end the summary's figures.
    QTest::newRow("linux, partial loss, five lines in")
        << "linux-partial-loss.txt" << 5 << 5 << 4 << "Ответов: 7 из 10";
    QTest::newRow("windows ru, some timed out, three requests in")
        << "windows-ru-some-timed-out.txt" << 5 << 3 << 2 << "Ответов: 7 из 10";
    // Linux prints nothing for a lost request: only the summary tells.
    QTest::newRow("linux, all lost") << "linux-all-lost.txt" << 1 << 0 << 0 << "Ответов: 0 из 10";
}

void TestNetworkPage::progressFollowsTheOutputAsItArrives()
{
    QFETCH(QString, file);
    QFETCH(int, linesBeforePause);
    QFETCH(int, requests);
    QFETCH(int, replies);
    QFETCH(QString, finalCaption);
    const QString path = kData + QLatin1Char('/') + file;
    FakePing ping(QStringLiteral("head -n %1 '%2'\nsleep 2\ntail -n +%3 '%2'")
                      .arg(linesBeforePause)
                      .arg(path)
                      .arg(linesBeforePause + 1));
    usePath(ping.path());

    NetworkPage page;
    const SiteCheckWidgets w = siteCheckWidgets(page);
    auto *bar = page.findChild<QProgressBar *>(QStringLiteral("pingProgress"));
    auto *caption = page.findChild<QLabel *>(QStringLiteral("pingProgressCaption"));
    QVERIFY(bar && caption);
    QVERIFY(!bar->isVisibleTo(&page));
    // Below the designed result area, which keeps its place and stretch.
    auto *layout = qobject_cast<QVBoxLayout *>(page.layout());
    QCOMPARE(layout->itemAt(4)->widget(), w.label);
    QCOMPARE(layout->itemAt(5)->widget(), bar->parentWidget());
    QCOMPARE(bar->maximum(), 10);

    w.edit->setText(QStringLiteral("127.0.0.1"));
    QTest::mouseClick(w.button, Qt::LeftButton);
    QVERIFY(bar->isVisibleTo(&page));
    QTRY_COMPARE_WITH_TIMEOUT(bar->value(), requests, kSiteCheckMs);
    // Counted while `ping` still runs.
    QVERIFY(!w.button->isEnabled());
    // Replies of the ten requests sent, while the bar shows how many were reported.
    QCOMPARE(caption->text(), QStringLiteral("Ответов: %1 из 10").arg(replies));
    QCOMPARE(w.label->text(), QStringLiteral("⏳ Проверка... выполняется 10 ping-запросов"));

    QTRY_VERIFY_WITH_TIMEOUT(w.button->isEnabled(), kSiteCheckMs);
    QCOMPARE(bar->value(), 10);
    QCOMPARE(caption->text(), finalCaption);
    // The verdict is read from the whole output, as it always was.
    QFile whole(path);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    QVERIFY(w.label->text().startsWith(
        pingReportHtml(describePing(parsePingOutput(QString::fromUtf8(whole.readAll()))))));
}

void TestNetworkPage::failureReasonUnderTheVerdict_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("reason");

    QTest::newRow("linux, name not found") << QStringLiteral("cat '%1/linux-unknown-host.txt'\nexit 2").arg(kData)
                                           << QStringLiteral("Узел не найден");
    QTest::newRow("windows ru, name not found")
        << QStringLiteral("cat '%1/windows-ru-host-not-found.txt'\nexit 1").arg(kData)
        << QStringLiteral("Узел не найден");
    QTest::newRow("no permission") << QStringLiteral("echo 'ping: socket: Operation not permitted'\nexit 2")
                                   << QStringLiteral("Нет разрешения на отправку ping-запросов");
    QTest::newRow("silent failure") << QStringLiteral("exit 2")
                                    << QStringLiteral("Программа ping сообщила об ошибке (код 2)");
    // Unanswered requests: the verdict and its table say it all.
    QTest::newRow("all timed out") << QStringLiteral("cat '%1/windows-en-all-timed-out.txt'\nexit 1").arg(kData)
                                   << QString();
}

void TestNetworkPage::failureReasonUnderTheVerdict()
{
    QFETCH(QString, body);
    QFETCH(QString, reason);
    FakePing ping(body);
    usePath(ping.path());

    NetworkPage page;
    const SiteCheckWidgets w = siteCheckWidgets(page);
    QVERIFY(runSiteCheck(w, QStringLiteral("nosuch.zelvarix.test")));
    const QString html = w.label->text();
    // The verdict block stays whole and first; the reason follows it, then
    // the web ports' answer.
    const qsizetype tableEnd = html.indexOf(QStringLiteral("</table>"));
    QVERIFY2(html.startsWith(QStringLiteral("<div style='font-size:17pt; font-weight:600; color:#c62828;'>🔴 Недоступен</div>")),
             qPrintable(html));
    QVERIFY(tableEnd > 0);
    const QString after = html.mid(tableEnd + 8);
    QCOMPARE(after, pingReasonHtml(reason) + webAnswerHtml(WebAnswer{}, false));
    if (!reason.isEmpty())
        QVERIFY2(after.contains(QStringLiteral(">%1</div>").arg(reason)), qPrintable(after));
}

void TestNetworkPage::webAnswerBesidePing_data()
{
    QTest::addColumn<bool>("dropsPing");
    QTest::addColumn<QList<int>>("listening");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("webLine");
    QTest::addColumn<bool>("worksWithoutPing");

    const QString up = QStringLiteral("🟢 Доступен");
    const QString down = QStringLiteral("🔴 Недоступен");
    QTest::newRow("drops ping, web on 443") << true << QList<int>{443} << down
                                            << QStringLiteral("сам сайт отвечает на порту 443 за ") << true;
    QTest::newRow("drops ping, web on 80 only") << true << QList<int>{80} << down
                                                << QStringLiteral("сам сайт отвечает на порту 80 за ") << true;
    QTest::newRow("answers ping, web on 80 only") << false << QList<int>{80} << up
                                                  << QStringLiteral("🌐 Веб-сервер отвечает (порт 80, ") << false;
    QTest::newRow("answers ping, no web server") << false << QList<int>{} << up
                                                 << QStringLiteral("🌐 Веб-сервер не отвечает") << false;
    QTest::newRow("answers neither") << true << QList<int>{} << down << QStringLiteral("🌐 Веб-сервер не отвечает")
                                     << false;
}

// In the test's own network namespace: loopback made to drop echo requests,
// and servers on the web ports. The real `ping` runs.
void TestNetworkPage::webAnswerBesidePing()
{
    QFETCH(bool, dropsPing);
    QFETCH(QList<int>, listening);
    QFETCH(QString, verdict);
    QFETCH(QString, webLine);
    QFETCH(bool, worksWithoutPing);

    QFile ignore(QStringLiteral("/proc/sys/net/ipv4/icmp_echo_ignore_all"));
    QVERIFY(ignore.open(QIODevice::WriteOnly));
    QVERIFY(ignore.write(dropsPing ? "1\n" : "0\n") > 0);
    ignore.close();
    auto restore = qScopeGuard([&ignore] {
        if (ignore.open(QIODevice::WriteOnly))
            ignore.write("0\n");
    });
    std::vector<std::unique_ptr<QTcpServer>> servers;
    for (int port : listening) {
        servers.push_back(std::make_unique<QTcpServer>());
        QVERIFY2(servers.back()->listen(QHostAddress::LocalHost, quint16(port)),
                 qPrintable(servers.back()->errorString()));
    }

    NetworkPage page;
    const SiteCheckWidgets w = siteCheckWidgets(page);
    QVERIFY(runSiteCheck(w, QStringLiteral("127.0.0.1")));
    const QString html = w.label->text();
    QVERIFY2(html.contains(QStringLiteral(";'>%1</div>").arg(verdict)), qPrintable(html));
    QVERIFY2(html.contains(webLine), qPrintable(html));
    // The verdict block comes first, unchanged.
    QVERIFY(html.startsWith(QStringLiteral("<div style='font-size:17pt; font-weight:600; color:")));
    // A site that serves the web but ignores ping says so right under the
    // verdict block, in amber at the verdict's size.
    const QString amber = QStringLiteral("<div style='margin-top:14px; font-size:17pt; font-weight:600; color:#b26a00;'>🟠 Сайт работает, но не отвечает на ping</div>");
    const qsizetype tableEnd = html.indexOf(QStringLiteral("</table>")) + 8;
    QCOMPARE(html.mid(tableEnd, amber.size()) == amber, worksWithoutPing);
    QCOMPARE(html.count(QStringLiteral("🟠")), worksWithoutPing ? 1 : 0);
}

// The caption under a result names the host it is for, and says so once the
// field holds another.
void TestNetworkPage::resultSaysWhatItIsFor()
{
    FakePing ping(QStringLiteral("cat '%1/linux-all-replies.txt'").arg(kData));
    usePath(ping.path());

    NetworkPage page;
    const SiteCheckWidgets w = siteCheckWidgets(page);
    auto *caption = page.findChild<ResultCaption *>(QStringLiteral("siteResultCaption"));
    QVERIFY(caption);
    QVERIFY(caption->isHidden());
    QCOMPARE(caption->property("role").toString(), QStringLiteral("caption"));

    const QString before = QTime::currentTime().toString(QStringLiteral("HH:mm"));
    QVERIFY(runSiteCheck(w, QStringLiteral(" 127.0.0.1 ")));
    const QString after = QTime::currentTime().toString(QStringLiteral("HH:mm"));
    QVERIFY(!caption->isHidden());
    const QString shown = caption->fullText();
    QVERIFY2(shown == QStringLiteral("Результат для «127.0.0.1» · %1").arg(before)
                 || shown == QStringLiteral("Результат для «127.0.0.1» · %1").arg(after),
             qPrintable(shown));

    // Editing the field marks the result as another host's; typing the host
    // back, blanks aside, takes the mark away. Enter starts nothing.
    QTest::keyClicks(w.edit, QStringLiteral("9"));
    QCOMPARE(caption->fullText(), shown + QStringLiteral(" — адрес изменён"));
    QTest::keyClick(w.edit, Qt::Key_Return);
    QCOMPARE(ping.callLines().size(), 1);
    w.edit->setText(QStringLiteral("127.0.0.1"));
    QCOMPARE(caption->fullText(), shown);

    // A refused input is no result for any host.
    w.edit->setText(QStringLiteral("   "));
    QTest::mouseClick(w.button, Qt::LeftButton);
    QVERIFY(caption->isHidden());
}

void TestNetworkPage::focusComesBackToTheInput_data()
{
    QTest::addColumn<bool>("movedMeanwhile");
    QTest::newRow("left where the run put it") << false;
    QTest::newRow("moved by the person meanwhile") << true;
}

// Starting a check disables the field and the button, which sends the focus
// on through the window; when the check ends it comes back to the field,
// unless the person has put it somewhere since.
void TestNetworkPage::focusComesBackToTheInput()
{
    QFETCH(bool, movedMeanwhile);
    FakePing ping(QStringLiteral("sleep 1\ncat '%1/linux-all-replies.txt'").arg(kData));
    usePath(ping.path());

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *first = new QPushButton(QStringLiteral("Ping"), &window);
    auto *second = new QPushButton(QStringLiteral("DNS"), &window);
    layout->addWidget(first);
    layout->addWidget(second);
    auto *page = new NetworkPage(&window);
    layout->addWidget(page);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const SiteCheckWidgets w = siteCheckWidgets(*page);

    w.edit->setFocus();
    QTest::keyClicks(w.edit, QStringLiteral("127.0.0.1"));
    QTest::keyClick(w.edit, Qt::Key_Tab);
    QCOMPARE(window.focusWidget(), w.button);
    QTest::keyClick(w.button, Qt::Key_Space);
    QVERIFY(!w.button->isEnabled());
    QWidget *parked = window.focusWidget();
    QVERIFY(parked != w.edit && parked != w.button);
    QWidget *chosen = parked == first ? second : first;
    if (movedMeanwhile)
        chosen->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(w.button->isEnabled(), kSiteCheckMs);
    QCOMPARE(window.focusWidget(), movedMeanwhile ? chosen : static_cast<QWidget *>(w.edit));
}

void TestNetworkPage::resultCanBeSelected()
{
    NetworkPage networkPage;
    PortPage portPage;
    for (const Page *page : {static_cast<const Page *>(&networkPage), static_cast<const Page *>(&portPage)}) {
        auto *label = page->findChild<QLabel *>(QStringLiteral("resultLabel"));
        QVERIFY(label);
        QCOMPARE(label->textInteractionFlags(), Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        label->setText(QStringLiteral("<b>🟢 Доступен</b>"));
        label->setSelection(0, 11); // the emoji is two UTF-16 units
        QCOMPARE(label->selectedText(), QStringLiteral("🟢 Доступен"));
    }
}

// A host checked on the site check is offered on the other pages, and only
// hosts that were used; the pages share the list, not each other.
void TestNetworkPage::typedHostsAreOfferedOnEveryNetworkPage()
{
    FakePing ping(QStringLiteral("cat '%1/linux-all-replies.txt'").arg(kData));
    usePath(ping.path());
    NetworkPage page;
    const SiteCheckWidgets w = siteCheckWidgets(page);
    for (const QString &typed : {QStringLiteral(" history.zelvarix.test "), QStringLiteral("-refused")}) {
        QVERIFY(runSiteCheck(w, typed));
    }

    PingPage pingPage;
    PortPage portPage;
    for (const Page *other : {static_cast<const Page *>(&pingPage), static_cast<const Page *>(&portPage)}) {
        auto *edit = other->findChild<QLineEdit *>(QStringLiteral("input"));
        QVERIFY(edit && edit->completer());
        QCOMPARE(edit->completer()->model(), w.edit->completer()->model());
        edit->completer()->setCompletionPrefix(QStringLiteral("HIST"));
        QCOMPARE(edit->completer()->currentCompletion(), QStringLiteral("history.zelvarix.test"));
        edit->completer()->setCompletionPrefix(QStringLiteral("-"));
        QCOMPARE(edit->completer()->completionCount(), 0);
    }
}

namespace {

// The page shown with the completion list of "compl" open under its field.
QAbstractItemView *openCompletions(NetworkPage &page)
{
    HostHistory::remember(QStringLiteral("completion.zelvarix.test"));
    page.resize(820, 580);
    page.show();
    if (!QTest::qWaitForWindowActive(&page))
        return nullptr;
    const SiteCheckWidgets w = siteCheckWidgets(page);
    w.edit->setFocus();
    QTest::keyClicks(w.edit, QStringLiteral("compl"));
    QAbstractItemView *popup = w.edit->completer()->popup();
    return QTest::qWaitFor([popup] { return popup->isVisible(); }) ? popup : nullptr;
}

} // namespace

// The list is a popup window: the press that closes it must still reach the
// button it was aimed at, or the user has to click twice.
void TestNetworkPage::completionListLetsAClickThrough()
{
    FakePing ping(QStringLiteral("cat '%1/linux-all-replies.txt'").arg(kData));
    usePath(ping.path());
    NetworkPage page;
    QAbstractItemView *popup = openCompletions(page);
    QVERIFY(popup);
    // Drawn by the window's style sheet, as the field is.
    QCOMPARE(popup->property("role").toString(), QStringLiteral("completions"));
    QCOMPARE(popup->window(), popup);

    // Through the window system, as a real click comes: the open list sees it first.
    const SiteCheckWidgets w = siteCheckWidgets(page);
    QTest::mouseClick(page.windowHandle(), Qt::LeftButton, {}, w.button->mapTo(&page, w.button->rect().center()));
    QTRY_VERIFY(!popup->isVisible());
    QTRY_COMPARE(ping.callLines(), QStringList{QStringLiteral("-c 10 -W 1 compl")});
    QTRY_VERIFY_WITH_TIMEOUT(w.button->isEnabled(), kSiteCheckMs);
}

void TestNetworkPage::completionListClosesOnKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("fieldKeepsFocus");
    QTest::newRow("Esc") << int(Qt::Key_Escape) << true;
    QTest::newRow("Tab moves on") << int(Qt::Key_Tab) << false;
}

void TestNetworkPage::completionListClosesOnKeys()
{
    QFETCH(int, key);
    QFETCH(bool, fieldKeepsFocus);
    NetworkPage page;
    QAbstractItemView *popup = openCompletions(page);
    QVERIFY(popup);
    QTest::keyClick(popup, Qt::Key(key));
    QTRY_VERIFY(!popup->isVisible());
    const SiteCheckWidgets w = siteCheckWidgets(page);
    QCOMPARE(w.edit->hasFocus(), fieldKeepsFocus);
    QCOMPARE(w.edit->text(), QStringLiteral("compl"));
}

QTEST_MAIN(TestNetworkPage)
#include "tst_networkpage.moc"
