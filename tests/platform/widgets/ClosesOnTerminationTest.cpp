#include "platform/widgets/ClosesOnTermination.h"
#include "platform/widgets/QtDialogs.h"
#include "tests/support/TestApplication.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sstream>

namespace {

// Closes count as the operator's own: the window's close event runs, so a program's orderly end
// (its settings saved, its name kept) happens on a termination request too.
class CountingWindow : public QWidget {
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closes;
        QWidget::closeEvent(event);
    }
};

// The programs' main() holds one of these from before their window is built: a request that
// comes while the window is still being made closes it once the event loop runs, one that comes
// later closes it at once, and one after the window has gone touches nothing.
TEST(ClosesOnTermination, ARequestClosesTheWindowWhenItCameBeforeOrAfterTheWindowWasThere) {
    testsupport::testApplication();
    {
        platform::ClosesOnTermination termination;
        ASSERT_EQ(::raise(SIGTERM), 0); // still building: no window yet
        CountingWindow window;
        termination.setWindow(window);
        window.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.closes == 1; }, 10000));
        EXPECT_FALSE(window.isVisible());

        window.show();
        ASSERT_EQ(::raise(SIGTERM), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.closes == 2; }, 10000));
        EXPECT_FALSE(window.isVisible());
    }
    {
        platform::ClosesOnTermination termination;
        auto window = std::make_unique<CountingWindow>();
        termination.setWindow(*window);
        window->show();
        window.reset(); // the program's window went first, as at the end of main()
        ASSERT_EQ(::raise(SIGTERM), 0);
        QTest::qWait(200); // the request is delivered and finds no window
    }
}

// A request that comes while a box waits for an answer (a start-up question, before the window
// is there) closes the box unanswered and tells the program's boxes that it is ending: the
// question reads as no answer, no further box is shown, and the window, once built, is closed.
TEST(ClosesOnTermination, ARequestDuringAQuestionClosesItUnansweredAndThenTheWindow) {
    testsupport::testApplication();
    platform::QtDialogs dialogs;
    platform::ClosesOnTermination termination(&dialogs);
    QMessageBox question(QMessageBox::Question, "Halvex", "SETUP QUESTION",
                         QMessageBox::Yes | QMessageBox::No);
    QTimer::singleShot(50, [] { ::raise(SIGTERM); });
    const int answer = question.exec(); // returns once the request closed it
    EXPECT_NE(answer, QMessageBox::Yes);
    EXPECT_TRUE(termination.requested());
    EXPECT_TRUE(dialogs.closing());
    EXPECT_FALSE(dialogs.ask("Another question?")) << "no box is shown any more";
    EXPECT_FALSE(dialogs.chooseFile("Set Audio Library Path", "/"));
    CountingWindow window;
    termination.setWindow(window);
    window.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.closes == 1; }, 10000));
    EXPECT_FALSE(window.isVisible());
}

} // namespace

namespace {

// A program whose start shows a box (Velmora-Tools' "No mixer present in the system !"): a
// request that comes while the box waits for its answer closes the box unanswered, so the start
// goes on to its end, and the window once the program's own loop runs, which the request then
// ends. A window shown later than the box waits for that loop as well.
TEST(ClosesOnTermination, ARequestWhileAStartUpBoxWaitsClosesTheBoxThenEndsTheProgramFromItsLoop) {
    testsupport::testApplication();
    platform::ClosesOnTermination termination(nullptr, true);
    CountingWindow window;
    termination.setWindow(window);
    window.show();
    platform::QtDialogs dialogs(&window, true);
    std::ostringstream log;
    dialogs.setLog(log);

    bool boxShown = false;
    QTimer::singleShot(0, [&] {
        boxShown = QApplication::activeModalWidget() != nullptr;
        ASSERT_EQ(::raise(SIGTERM), 0);
    });
    dialogs.message("No mixer present in the system !");
    EXPECT_TRUE(boxShown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box is still open";
    EXPECT_EQ(window.closes, 0) << "the window closed before the program's loop ran";

    // The program's loop: the window closes and the loop ends (a hang ends with 1).
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    bound.start(60000);
    EXPECT_EQ(termination.exec(), 0);
    EXPECT_EQ(window.closes, 1);
    EXPECT_FALSE(window.isVisible());
}

} // namespace
