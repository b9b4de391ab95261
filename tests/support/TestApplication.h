#pragma once

#include "platform/FontLibrary.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QSize>
#include <QString>

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>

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
// With a `screen` size its screen has that size (the test platform's own screen is 800 x 800): a
// window the program maximises or shows full screen takes the size of the screen it was laid out
// for, as on a station's screen of that size.
class OwnApplication {
public:
    explicit OwnApplication(QSize screen = {})
        : config_(screen.isEmpty() ? -1 : writeConfig(screen)),
          platform_(config_ < 0
                        ? QByteArray()
                        : "offscreen:configfile=/proc/self/fd/" + QByteArray::number(config_)),
          argc_(config_ < 0 ? 1 : 3), app_(argc_, argv_) {
        platform::useProgramFont(); // as every program does
    }
    ~OwnApplication() {
        QCoreApplication::processEvents();
        if (config_ >= 0)
            ::close(config_);
    }
    OwnApplication(const OwnApplication&) = delete;
    OwnApplication& operator=(const OwnApplication&) = delete;

private:
    // The screen's description in a file of memory only, named by its descriptor: a file in the
    // temporary folder would be named by that folder's path, which the test platform reads from
    // its argument as Latin-1, so that a folder named with other letters ("é") is not found.
    static int writeConfig(QSize screen) {
        const int fd = ::memfd_create("kestrane-screen", MFD_CLOEXEC);
        if (fd < 0)
            return -1;
        const QByteArray json =
            QString(R"({"screens":[{"name":"screen","x":0,"y":0,"width":%1,"height":%2,)"
                    R"("logicalDpi":96,"dpr":1}]})")
                .arg(screen.width())
                .arg(screen.height())
                .toUtf8();
        if (::write(fd, json.constData(), static_cast<std::size_t>(json.size())) != json.size()) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    int config_;
    QByteArray platform_;
    int argc_;
    char option_[10] = "-platform";
    char* argv_[4] = {TestArguments::name, option_, platform_.data(), nullptr};
    QApplication app_;
};

} // namespace testsupport
