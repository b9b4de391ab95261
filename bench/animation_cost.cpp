// What the automation animation alone costs: the main window as the program builds it, shown,
// with nothing running but the animation's 10 Hz recolouring of a player indicator and the
// automation button, made through the window's own animate() as the clocks make it. Prints the
// process's CPU time per second and its wake-ups per second: the floor under the cost of an
// idle station with automation on (bench/playout_cost.py compares the two).
//
// Usage: bench_animation_cost [seconds]   (QT_QPA_PLATFORM picks offscreen or a real X server)

#include "bench/WindowLoopSpan.h"
#include "main/automation/ClockTimers.h"
#include "main/shell/windows/MainWindow.h"

#include <QApplication>
#include <QTimer>

#include <cstdlib>

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
    QApplication app(argc, argv);
    kestrane::shell::MainWindow window(QSize(1024, 768));
    // The creation steps that build and place the window's controls.
    window.AssignArraysInFormCreate();
    window.PositionObjectsInFormCreate();
    window.ScaleForm();
    window.PositionObjectsInFormCreateAfterScaleby();
    window.ChangeParents();
    window.useHighlightColorOnEditPanels();
    window.show();

    // tmrAutoAnimeTimer's steps with automation on.
    int panel = 0;
    int colour = 0;
    QTimer animation;
    animation.setTimerType(Qt::PreciseTimer);
    QObject::connect(&animation, &QTimer::timeout, [&] {
        panel = panel % 6 + 1;
        colour = colour % 36 + 1;
        int c = colour;
        for (int k = 1; k <= 6; ++k)
            c = c % 36 + 1;
        window.animate(panel, kestrane::automation::animationColour(c));
    });
    animation.start(100);

    bench::runAndPrintWindowLoop("animation alone", seconds);
    return 0;
}
