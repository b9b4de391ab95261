#pragma once

#include <QObject>

class QWidget;

namespace platform {

// The main window's screen demo as the program's other windows reach it: every key released in
// one of them is passed on, so F1 steps a playing demo from there as it does from the main
// window.
class DemoKeyReleases {
public:
    virtual ~DemoKeyReleases() = default;
    virtual void keyReleased(int key, Qt::KeyboardModifiers modifiers) = 0;
};

// Passes every key released in a window (on the window or any control in it when watched) on
// to the screen demo once: a release a control leaves to its window reaches the window's
// filter as the same event and is not passed twice. Auto-repeats are not passed.
class KeyReleaseForwarder final : public QObject {
public:
    KeyReleaseForwarder(QWidget& window, DemoKeyReleases& demoKeys);
    // The window and every control it holds now.
    void watchAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    DemoKeyReleases& demoKeys_;
    // The release passed on already, should it go on to a parent (compared only).
    const QEvent* passedOn_ = nullptr;
};

} // namespace platform
