// The clear button's icon: looked up only when drawn or shortly after start,
// and then the same icon the platform's style gives.
#include "ApplicationStyle.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QStyleFactory>
#include <QTest>

namespace {

// Fusion, with a clear icon of two sizes told apart by colour, counting how
// often it is asked for that icon.
class CountingStyle : public QProxyStyle
{
public:
    CountingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("fusion"))) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override
    {
        if (which != SP_LineEditClearButton)
            return QProxyStyle::standardIcon(which, option, widget);
        ++asked;
        return icon();
    }

    static QIcon icon()
    {
        QIcon result;
        for (const auto &[side, colour] : {std::pair{16, Qt::red}, std::pair{32, Qt::blue}}) {
            QPixmap pixmap(side, side);
            pixmap.fill(colour);
            result.addPixmap(pixmap);
        }
        return result;
    }

    mutable int asked = 0;
};

// A line edit whose clear button is made in ApplicationStyle over CountingStyle.
struct ClearableEdit
{
    ClearableEdit()
    {
        edit.setStyle(&style);
        edit.setClearButtonEnabled(true);
    }

    QAction *clearAction() const
    {
        return edit.findChild<QAction *>(QStringLiteral("_q_qlineeditclearaction"));
    }

    CountingStyle *counting = new CountingStyle;
    ApplicationStyle style{counting};
    QLineEdit edit;
};

} // namespace

class TestApplicationStyle : public QObject
{
    Q_OBJECT

private slots:
    void lookedUpWhenFirstNeeded();
    void lookedUpSoonWithoutBeingDrawn();
    void sameIconAsTheBaseStyle_data();
    void sameIconAsTheBaseStyle();
    void drawsTheClearButtonAsFusion();
};

void TestApplicationStyle::lookedUpWhenFirstNeeded()
{
    ClearableEdit f;
    QCOMPARE(f.counting->asked, 0);

    QAction *action = f.clearAction();
    QVERIFY(action);
    const QIcon icon = action->icon();
    QCOMPARE(icon.pixmap(16).toImage().pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(f.counting->asked, 1);
    // Copies share the one look-up.
    const QIcon copy = icon;
    QCOMPARE(copy.pixmap(32).toImage().pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(f.counting->asked, 1);
}

void TestApplicationStyle::lookedUpSoonWithoutBeingDrawn()
{
    ClearableEdit f;
    QCOMPARE(f.counting->asked, 0);
    QTRY_COMPARE_WITH_TIMEOUT(f.counting->asked, 1, 5000);
    QTest::qWait(50);
    QCOMPARE(f.counting->asked, 1);
}

void TestApplicationStyle::sameIconAsTheBaseStyle_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("16 at 1") << QSize(16, 16) << 1.0;
    QTest::newRow("16 at 1.25") << QSize(16, 16) << 1.25;
    QTest::newRow("16 at 1.5") << QSize(16, 16) << 1.5;
    QTest::newRow("16 at 2") << QSize(16, 16) << 2.0;
    QTest::newRow("24 at 1") << QSize(24, 24) << 1.0;
    QTest::newRow("12 at 3") << QSize(12, 12) << 3.0;
}

void TestApplicationStyle::sameIconAsTheBaseStyle()
{
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);
    ApplicationStyle style(new CountingStyle);
    const QIcon direct = CountingStyle::icon();
    const QIcon deferred = style.standardIcon(QStyle::SP_LineEditClearButton, nullptr, nullptr);

    QVERIFY(!deferred.isNull());
    QCOMPARE(deferred.availableSizes(), direct.availableSizes());
    QCOMPARE(deferred.actualSize(size), direct.actualSize(size));
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
        const QPixmap expected = direct.pixmap(size, ratio, mode);
        const QPixmap got = deferred.pixmap(size, ratio, mode);
        QCOMPARE(got.size(), expected.size());
        QCOMPARE(got.devicePixelRatio(), expected.devicePixelRatio());
        QCOMPARE(got.toImage(), expected.toImage());
    }
}

// The real icon on a real line edit, drawn beside one in plain Fusion.
void TestApplicationStyle::drawsTheClearButtonAsFusion()
{
    ApplicationStyle style(QStyleFactory::create(QStringLiteral("fusion")));
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
    QWidget window;
    auto *row = new QHBoxLayout(&window);
    QLineEdit *edits[3];
    for (QLineEdit *&edit : edits) {
        edit = new QLineEdit(&window);
        edit->setFixedWidth(200);
        // Drawn alike, none with the keyboard focus.
        edit->setFocusPolicy(Qt::NoFocus);
        row->addWidget(edit);
    }
    edits[0]->setStyle(&style);
    edits[1]->setStyle(fusion.get());
    edits[2]->setStyle(fusion.get());
    edits[0]->setClearButtonEnabled(true);
    edits[1]->setClearButtonEnabled(true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (QLineEdit *edit : edits)
        QTest::keyClicks(edit, QStringLiteral("example.org"));
    // Past the clear button's fade-in.
    QTest::qWait(600);

    const QImage ours = edits[0]->grab().toImage();
    const QImage theirs = edits[1]->grab().toImage();
    QCOMPARE(ours, theirs);
    QVERIFY(ours != edits[2]->grab().toImage());
}

QTEST_MAIN(TestApplicationStyle)
#include "tst_applicationstyle.moc"
