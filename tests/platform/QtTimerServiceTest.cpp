#include "platform/QtTimerService.h"

#include "platform/RealClock.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// These tests run the real event loop. They assert the order of events, never durations: Qt
// fires overdue timers in the order of their due times, so the order holds on a slow machine.
namespace {

class QtTimerServiceTest : public ::testing::Test {
protected:
    void runFor(int ms) {
        QTimer::singleShot(ms, &app_, [] { QCoreApplication::quit(); });
        QCoreApplication::exec();
    }

    int argc_ = 1;
    char name_[16] = "test";
    char* argv_[2] = {name_, nullptr};
    QCoreApplication app_{argc_, argv_};
    platform::QtTimerService service_;
    std::vector<std::string> order_;
};

TEST_F(QtTimerServiceTest, EnablingARunningTimerKeepsItsPhase) {
    auto t = service_.createTimer("t", 400, [&] { order_.push_back("tick"); });
    EXPECT_FALSE(t->enabled());
    t->setEnabled(true);
    service_.singleShot(250, [&] { t->setEnabled(true); });     // must not restart the period
    service_.singleShot(500, [&] { order_.push_back("500"); }); // a restart would tick at 650
    runFor(560);
    ASSERT_GE(order_.size(), 2u);
    EXPECT_EQ(order_[0], "tick");
    EXPECT_EQ(order_[1], "500");
}

TEST_F(QtTimerServiceTest, EnablingAStoppedTimerAndChangingTheIntervalRestartThePeriod) {
    auto t = service_.createTimer("t", 400, [&] { order_.push_back("tick"); });
    t->setEnabled(true);
    service_.singleShot(250, [&] { t->setInterval(400); }); // now due at 650
    service_.singleShot(500, [&] { order_.push_back("500"); });
    runFor(560);
    EXPECT_EQ(order_, std::vector<std::string>{"500"});
    EXPECT_TRUE(t->enabled());
    EXPECT_EQ(t->interval(), 400);
    t->setEnabled(false);
    EXPECT_FALSE(t->enabled());
}

TEST_F(QtTimerServiceTest, AHandlerMayStopOrDestroyItsOwnTimer) {
    int ticks = 0;
    std::unique_ptr<platform::Timer> stopper;
    stopper = service_.createTimer("stopper", 10, [&] {
        ++ticks;
        stopper->setEnabled(false);
    });
    std::unique_ptr<platform::Timer> self;
    bool selfRan = false;
    self = service_.createTimer("self", 10, [&, keep = std::string(100, 'x')] {
        selfRan = !keep.empty();
        self.reset(); // the handler's captures must outlive this
    });
    stopper->setEnabled(true);
    self->setEnabled(true);
    runFor(200);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(selfRan);
    EXPECT_EQ(self, nullptr);
    EXPECT_EQ(stopper->name(), "stopper");
}

TEST_F(QtTimerServiceTest, StepsOfADestroyedServiceNeverRun) {
    bool ran = false;
    {
        platform::QtTimerService shortLived;
        shortLived.singleShot(10, [&] { ran = true; });
    }
    runFor(100);
    EXPECT_FALSE(ran);
}

TEST(RealClock, MonotonicTimeNeverGoesBack) {
    platform::RealClock clock;
    const auto a = clock.monotonicMs();
    const auto b = clock.monotonicMs();
    EXPECT_LE(a, b);
    const auto civil = clock.localTime();
    EXPECT_GE(civil.year, 2024);
}

} // namespace
