#include "platform/widgets/MouseHints.h"
#include "tests/support/TestApplication.h"
#include "tests/support/WindowInput.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Records, for each mouse move the panel takes, whether it counts as over its own background.
class MoveWatch : public QObject {
public:
    std::vector<bool> moves;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseMove)
            moves.push_back(platform::isMoveOverOwnBackground(watched, event));
        return false;
    }
};

// A panel following the mouse with two controls: one that follows it too and leaves its moves
// unused, so they pass on to the panel, and one that does not follow it.
TEST(MouseHints, OnlyAMoveOverThePanelsBareBackgroundCountsAsItsOwn) {
    testsupport::testApplication();
    QWidget panel;
    panel.resize(200, 100);
    panel.setMouseTracking(true);
    QWidget tracking(&panel), still(&panel);
    tracking.setGeometry(10, 10, 60, 30);
    tracking.setMouseTracking(true);
    still.setGeometry(100, 10, 60, 30);
    MoveWatch watch;
    panel.installEventFilter(&watch);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

    testsupport::hoverThrough(&tracking);
    ASSERT_EQ(watch.moves, std::vector<bool>{false}) << "passed on by the control under the mouse";
    watch.moves.clear();
    testsupport::hoverThrough(&still);
    EXPECT_TRUE(watch.moves.empty()) << "a control that does not follow the mouse keeps its moves";
    testsupport::hoverThrough(&panel, QPoint(5, 80));
    EXPECT_EQ(watch.moves, std::vector<bool>{true});

    QEvent other(QEvent::Enter);
    EXPECT_FALSE(platform::isMoveOverOwnBackground(&panel, &other));
}

} // namespace
