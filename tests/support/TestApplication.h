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

} // namespace testsupport
