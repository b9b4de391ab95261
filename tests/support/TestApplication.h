#pragma once

#include "platform/FontLibrary.h"

#include <QApplication>

namespace testsupport {

// The program name and argument count Qt is started with in tests. QApplication keeps a reference
// to the count and the list for its whole life, so both are static.
struct TestArguments {
    static inline int argc = 1;
    static inline char name[] = "test";
    static inline char* argv[] = {name, nullptr};
};

// The test program's one QApplication, made on first use: for window tests that build no
// program of their own. It lives until the program ends and is never destroyed: Qt's own
// static lists (the input devices a test's click registers) are gone by the time a static
// application would be, and its destructor would reach into them.
inline QApplication& testApplication() {
    static QApplication* a = [] {
        auto* app = new QApplication(TestArguments::argc, TestArguments::argv);
        platform::useProgramFont(); // as every program does
        return app;
    }();
    return *a;
}

// A QApplication of one test's own, for a test that builds a program which sets the application
// up itself. On its way out, after the test's windows are gone, it first delivers what the window
// system still holds for them (mouse events a click left queued): the next test's application
// would otherwise take them in as it starts, naming an input device that went with this one.
class OwnApplication {
public:
    OwnApplication() : app_(TestArguments::argc, TestArguments::argv) {
        platform::useProgramFont(); // as every program does
    }
    ~OwnApplication() { QCoreApplication::processEvents(); }
    OwnApplication(const OwnApplication&) = delete;
    OwnApplication& operator=(const OwnApplication&) = delete;

private:
    QApplication app_;
};

} // namespace testsupport
