// The least a Qt window pays for a 10 Hz recolouring like the automation animation's: a bare
// 1024x768 window of 300 small opaque boxes (the main window holds some hundreds of controls),
// two of them recoloured ten times a second, nothing else running. No station code: it is the
// floor under bench_animation_cost, against which the program's window thread is judged.
// Prints the process's CPU time per second and its wake-ups per second.
//
// Usage: bench_repaint_floor [seconds]   (QT_QPA_PLATFORM picks offscreen or a real X server)

#include "bench/WindowLoopSpan.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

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

    bench::runAndPrintWindowLoop("repaint floor", seconds);
    return 0;
}
