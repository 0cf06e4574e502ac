// The floor under any window that shows text: the same empty 820x580 main
// window as the bare reference, plus one label with a Cyrillic word and an
// emoji. Laying that label out makes Qt read the font configuration, open a
// font for Cyrillic and search the fallback fonts for the emoji, as every
// window with such text must. Leaves at its first event pass unless told to stay.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <cstdlib>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(820, 580);
    window.setCentralWidget(new QLabel(QStringLiteral("🌐 Сеть")));
    window.show();
    // With "--stay" it keeps running until it is stopped.
    if (!app.arguments().contains(QStringLiteral("--stay")))
        QTimer::singleShot(0, [] { std::_Exit(0); });
    return app.exec();
}
