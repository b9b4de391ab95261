// The least a Qt window pays for a 10 Hz recolouring like the automation animation's: a bare
// 1024x768 window of 300 small opaque boxes (the main window holds some hundreds of controls),
// two of them recoloured ten times a second, nothing else running. No station code: it is the
// floor under bench_animation_cost, against which the program's window thread is judged.
// Prints the process's CPU time per second and its wake-ups per second.
//
// Usage: bench_repaint_floor [seconds]   (QT_QPA_PLATFORM picks offscreen or a real X server)

#include "bench/ProcessTimes.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

class Box final : public QWidget {
public:
    using QWidget::QWidget;
    QColor fill = Qt::gray;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), fill);
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

} // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1024, 768);
    constexpr int kBoxes = 300;
    std::vector<Box*> boxes;
    for (int i = 0; i < kBoxes; ++i) {
        auto* box = new Box(&window);
        box->setGeometry((i * 37) % 980, (i * 53) % 740, 40, 24);
        box->setAttribute(Qt::WA_OpaquePaintEvent);
        boxes.push_back(box);
    }
    window.show();

    int step = 0;
    QTimer animation;
    animation.setTimerType(Qt::PreciseTimer);
    QObject::connect(&animation, &QTimer::timeout, [&] {
        ++step;
        Box* indicator = boxes[static_cast<std::size_t>(step % 6)];
        indicator->fill = QColor::fromHsv((step * 10) % 360, 200, 200);
        indicator->update();
        boxes.back()->fill = QColor::fromHsv((step * 7) % 360, 200, 200);
        boxes.back()->update();
    });
    animation.start(100);

    // Settle for two seconds (the first paints), then measure.
    double cpu0 = 0;
    long wakes0 = 0;
    auto t0 = std::chrono::steady_clock::now();
    QTimer::singleShot(2000, [&] {
        cpu0 = bench::cpuSeconds();
        wakes0 = bench::contextSwitches(RUSAGE_THREAD);
        t0 = std::chrono::steady_clock::now();
        QTimer::singleShot(static_cast<int>(seconds * 1000), [] { QApplication::quit(); });
    });
    QApplication::exec();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("repaint floor: %.3f ms CPU per second, %.1f window-thread wake-ups per second "
                "(%g s)\n",
                1000.0 * (bench::cpuSeconds() - cpu0) / wall,
                static_cast<double>(bench::contextSwitches(RUSAGE_THREAD) - wakes0) / wall, wall);
    return 0;
}
