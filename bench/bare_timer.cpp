// The floor for a program that wakes every 100 ms: one small empty window and
// a coarse 100 ms timer whose handler does nothing. The benchmark compares the
// clock's CPU use against this.
// With --seconds it is instead the floor for a window that shows the seconds:
// one label that shows the time, set once at each whole second and never
// otherwise. Where even that wakes the program more often than a goal allows,
// the toolkit, not the clock, sets the figure.
#include <QApplication>
#include <QLabel>
#include <QTime>
#include <QTimer>
#include <QWidget>
#include <cstring>
#include <functional>

int main(int argc, char* argv[]) {
    const bool seconds = argc > 1 && std::strcmp(argv[1], "--seconds") == 0;
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(seconds ? QStringLiteral("bare_seconds") : QStringLiteral("bare_timer"));
    window.resize(120, 30);

    QTimer timer;
    QLabel label(&window);
    std::function<void()> showTime;
    if (seconds) {
        label.setGeometry(10, 5, 100, 20);
        showTime = [&] {
            const QTime now = QTime::currentTime();
            label.setText(now.toString(QStringLiteral("hh:mm:ss")));
            QTimer::singleShot(1000 - now.msec(), Qt::PreciseTimer, &window, showTime);
        };
        showTime();
    } else {
        timer.setTimerType(Qt::CoarseTimer);
        timer.setInterval(100);
        QObject::connect(&timer, &QTimer::timeout, &window, [] {});
        timer.start();
    }
    window.show();

    return QApplication::exec();
}
