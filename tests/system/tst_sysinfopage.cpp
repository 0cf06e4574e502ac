#include "ComputerFacts.h"
#include "SysInfoPage.h"
#include "SystemTestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>


namespace {

ComputerFacts sampleFacts()
{
    ComputerFacts facts;
    facts.hostName = QStringLiteral("workstation");
    facts.productName = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    facts.kernelType = QStringLiteral("linux");
    facts.kernelVersion = QStringLiteral("6.1.0-18-amd64");
    facts.cpuArchitecture = QStringLiteral("x86_64");
    facts.processorName = QStringLiteral("AMD Ryzen 7 5800X 8-Core Processor");
    facts.logicalProcessors = 16;
    facts.millisecondsSinceBoot = (2 * 86400 + 5 * 3600 + 7 * 60 + 30) * 1000ull;
    return facts;
}

QTextEdit *infoOf(const SysInfoPage &page)
{
    return page.findChild<QTextEdit *>(QStringLiteral("infoText"));
}

// One entry per paragraph: the plain text as the user reads it.
QStringList lines(const SysInfoPage &page)
{
    return infoOf(page)->toPlainText().split(QLatin1Char('\n'));
}

} // namespace

class TestSysInfoPage : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void factsInOrder();
    void labelsBold();
    void markupShownLiterally();
    void processorNameTrimmed();
    void blankProcessorLeavesRowOut_data();
    void blankProcessorLeavesRowOut();
};

void TestSysInfoPage::defaults()
{
    SysInfoPage page(sampleFacts());
    auto *layout = qobject_cast<QVBoxLayout *>(page.layout());
    // The title, the list, and under it the row of the page's own buttons.
    QCOMPARE(layout->count(), 3);
    QVERIFY(!page.findChild<QLabel *>(QStringLiteral("description")));
    QTextEdit *info = infoOf(page);
    QVERIFY(info);
    QCOMPARE(layout->itemAt(1)->widget(), info);
    QCOMPARE(layout->stretch(1), 1);
    QLayout *actions = layout->itemAt(2)->layout();
    QVERIFY(actions);
    QCOMPARE(actions->itemAt(0)->widget()->objectName(), QStringLiteral("refreshAdaptersButton"));
    QCOMPARE(actions->itemAt(1)->widget()->objectName(), QStringLiteral("copyAllButton"));
    QCOMPARE(qobject_cast<QPushButton *>(actions->itemAt(1)->widget())->text(), QStringLiteral("Копировать всё"));
    QVERIFY(info->isReadOnly());
    // The view starts at the top of the list.
    QCOMPARE(info->textCursor().position(), 0);
    QVERIFY(!info->textCursor().hasSelection());
}

void TestSysInfoPage::factsInOrder()
{
    SysInfoPage page(sampleFacts());
    QCOMPARE(lines(page), (QStringList{
                              "Хост: workstation",
                              "Продукт: Debian GNU/Linux 12 (bookworm)",
                              "Ядро: linux 6.1.0-18-amd64",
                              "Архитектура: x86_64",
                              "CPU: AMD Ryzen 7 5800X 8-Core Processor",
                              "Ядер CPU: 16",
                              "Время работы: 2 д 5 ч 7 мин",
                          }));
}

void TestSysInfoPage::labelsBold()
{
    SysInfoPage page(sampleFacts());
    const QTextBlock first = infoOf(page)->document()->firstBlock();
    QTextCursor cursor(first);
    cursor.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
    cursor.setPosition(first.position() + first.text().indexOf(QStringLiteral("workstation")) + 1);
    QVERIFY(cursor.charFormat().fontWeight() != int(QFont::Bold));
}

void TestSysInfoPage::markupShownLiterally()
{
    ComputerFacts facts = sampleFacts();
    facts.hostName = QStringLiteral("<b>lab</b> & \"test\"");
    facts.processorName = QStringLiteral("Fast <i>CPU</i>");
    SysInfoPage page(facts);
    const QStringList shown = lines(page);
    QCOMPARE(shown.at(0), QStringLiteral("Хост: <b>lab</b> & \"test\""));
    QCOMPARE(shown.at(4), QStringLiteral("CPU: Fast <i>CPU</i>"));

    page.addField(QStringLiteral("<u>Имя</u>"), QStringLiteral("a&amp;b"));
    QCOMPARE(lines(page).last(), QStringLiteral("<u>Имя</u>: a&amp;b"));
}

void TestSysInfoPage::processorNameTrimmed()
{
    ComputerFacts facts = sampleFacts();
    facts.processorName = QStringLiteral("   Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz  \t");
    SysInfoPage page(facts);
    QCOMPARE(lines(page).at(4), QStringLiteral("CPU: Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz"));
}

void TestSysInfoPage::blankProcessorLeavesRowOut_data()
{
    QTest::addColumn<QString>("processorName");
    QTest::newRow("missing") << QString();
    QTest::newRow("blanks only") << QStringLiteral("  \t ");
}

void TestSysInfoPage::blankProcessorLeavesRowOut()
{
    QFETCH(QString, processorName);
    ComputerFacts facts = sampleFacts();
    facts.processorName = processorName;
    SysInfoPage page(facts);
    const QStringList shown = lines(page);
    QCOMPARE(shown.size(), 6);
    QCOMPARE(shown.at(3), QStringLiteral("Архитектура: x86_64"));
    QCOMPARE(shown.at(4), QStringLiteral("Ядер CPU: 16"));
}

QTEST_MAIN(TestSysInfoPage)
#include "tst_sysinfopage.moc"
