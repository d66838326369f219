// The floor for a program that wakes every 100 ms: one small empty window and
// a coarse 100 ms timer whose handler does nothing. The benchmark compares the
// clock's CPU use against this.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("bare_timer"));
    window.resize(120, 30);
    window.show();

    QTimer timer;
    timer.setTimerType(Qt::CoarseTimer);
    timer.setInterval(100);
    QObject::connect(&timer, &QTimer::timeout, &window, [] {});
    timer.start();

    return QApplication::exec();
}
