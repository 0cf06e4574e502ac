// Reference for start-up time and memory: an empty 820x580 main window shown
// the same way as the application's, leaving at its first event pass.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <cstdlib>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(820, 580);
    window.show();
    // With "--stay" it keeps running: the reference for the idle measurement.
    if (!app.arguments().contains(QStringLiteral("--stay")))
        QTimer::singleShot(0, [] { std::_Exit(0); });
    return app.exec();
}
