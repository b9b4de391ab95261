#pragma once

#include <QApplication>

namespace testsupport {

// The test program's one QApplication, made on first use: for window tests that build no
// program of their own. It lives until the program ends and is never destroyed: Qt's own
// static lists (the input devices a test's click registers) are gone by the time a static
// application would be, and its destructor would reach into them.
inline QApplication& testApplication() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

// A QApplication of one test's own, for a test that builds a program which sets the application
// up itself. On its way out, after the test's windows are gone, it first delivers what the window
// system still holds for them (mouse events a click left queued): the next test's application
// would otherwise take them in as it starts, naming an input device that went with this one.
class OwnApplication {
public:
    OwnApplication() : app_(argc_, argv_) {}
    ~OwnApplication() { QCoreApplication::processEvents(); }
    OwnApplication(const OwnApplication&) = delete;
    OwnApplication& operator=(const OwnApplication&) = delete;

private:
    int argc_ = 1;
    char name_[16] = "test";
    char* argv_[2] = {name_, nullptr};
    QApplication app_;
};

} // namespace testsupport
