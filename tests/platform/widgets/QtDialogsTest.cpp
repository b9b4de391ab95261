#include "platform/widgets/QtDialogs.h"
#include "tests/support/TestApplication.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <sstream>

namespace {

using testsupport::testApplication;

TEST(QtDialogs, StationLineBreaksBecomeLineBreaks) {
    EXPECT_EQ(platform::QtDialogs::displayText("MESSAGE\n\r\n\r   text\n\r").toStdString(),
              "MESSAGE\n\n   text\n");
    EXPECT_EQ(platform::QtDialogs::displayText("a\r\nb\nc\rd").toStdString(), "a\nb\nc\nd");
    EXPECT_EQ(platform::QtDialogs::displayText("Caf\xC3\xA9").toStdString(), "Caf\xC3\xA9");
}

// With no screen (the offscreen platform the tests run on) nothing waits: every text is one line
// of the log, a question is answered No and a file dialog cancelled.
TEST(QtDialogs, WithNoScreenNothingWaitsAndEveryTextIsLogged) {
    testApplication();
    QApplication::setApplicationDisplayName("Kestrane-X");
    platform::QtDialogs dialogs;
    ASSERT_TRUE(dialogs.unattended());
    std::ostringstream log;
    dialogs.setLog(log);
    dialogs.message("could not create file\n\rWindows 10 Selection.txt");
    dialogs.notify("No contact");
    EXPECT_FALSE(dialogs.ask("Is this PC running Windows 10?"));
    // The question whose answer is kept: No is an answer, given at once.
    EXPECT_EQ(dialogs.answer("Is this PC running Windows 10?"), std::optional<bool>(false));
    EXPECT_EQ(dialogs.chooseFile("Pick a file", "/tmp"), std::nullopt);
    EXPECT_EQ(log.str(),
              "Kestrane-X message (no screen, not shown): could not create file | Windows 10 "
              "Selection.txt\n"
              "Kestrane-X notice (no screen, not shown): No contact\n"
              "Kestrane-X question (no screen, answered No): Is this PC running Windows 10?\n"
              "Kestrane-X question (no screen, answered No): Is this PC running Windows 10?\n"
              "Kestrane-X file dialog (no screen, cancelled): Pick a file\n");
}

} // namespace
