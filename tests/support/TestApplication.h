#pragma once

#include <QApplication>

namespace testsupport {

// The test program's one QApplication, made on first use: for window tests that build no
// program of their own.
inline QApplication& testApplication() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QApplication a(argc, argv);
    return a;
}

} // namespace testsupport
