#include "platform/QtTimerService.h"

#include "platform/RealClock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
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

TEST_F(QtTimerServiceTest, ASlowHandlerIsNeverFollowedByABurstOfMissedTicks) {
    using Steady = std::chrono::steady_clock;
    std::vector<Steady::time_point> ticks;
    Steady::time_point slowEnded;
    auto t = service_.createTimer("t", 20, [&] {
        ticks.push_back(Steady::now());
        if (ticks.size() == 1) {
            std::this_thread::sleep_for(std::chrono::milliseconds(120)); // misses 5 periods
            slowEnded = Steady::now();
        }
    });
    t->setEnabled(true);
    QEventLoop loop;
    auto stop = service_.createTimer("stop", 5, [&] {
        if (ticks.size() >= 4)
            loop.quit();
    });
    stop->setEnabled(true);
    service_.singleShot(20000, [&] { loop.quit(); });
    loop.exec();
    ASSERT_GE(ticks.size(), 4u);
    // The late period fires once, as soon as the slow handler is done; each later tick is due a
    // whole period after the one before it fired, and a tick never fires before it is due. A
    // burst would fire the missed periods back to back. These are lower bounds only, so a busy
    // machine that wakes the thread late can never break them.
    for (std::size_t i = 2; i < 4; ++i)
        EXPECT_GE(ticks[i] - slowEnded, std::chrono::milliseconds(20 * (i - 1) - 1))
            << "tick " << i;
}

TEST_F(QtTimerServiceTest, TimersGoOnWhileAHandlerWaitsInANestedLoop) {
    int slowTicks = 0;
    int otherTicks = 0;
    QEventLoop inner;
    auto other = service_.createTimer("other", 40, [&] {
        if (++otherTicks == 3)
            inner.quit();
    });
    auto slow = service_.createTimer("slow", 20, [&] {
        if (++slowTicks == 1) {
            service_.singleShot(20000, [&] { inner.quit(); });
            inner.exec(); // as a modal box would
            order_.push_back("inner done");
            QCoreApplication::quit();
        }
    });
    slow->setEnabled(true);
    other->setEnabled(true);
    runFor(30000);
    EXPECT_EQ(order_, std::vector<std::string>{"inner done"});
    EXPECT_GE(otherTicks, 3);
    EXPECT_GE(slowTicks, 2); // its own ticks go on too
}

// A handler that handles events itself, without a loop that waits (a long task keeping its
// window alive), still sees a timer it started fire.
TEST_F(QtTimerServiceTest, ATimerStartedByAHandlerFiresWhileThatHandlerPumpsEvents) {
    bool otherFired = false;
    auto other = service_.createTimer("other", 20, [&] { otherFired = true; });
    std::unique_ptr<platform::Timer> pumping;
    pumping = service_.createTimer("pumping", 20, [&] {
        pumping->setEnabled(false);
        other->setEnabled(true);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!otherFired && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents();
        order_.push_back(otherFired ? "fired while pumping" : "not fired");
        QCoreApplication::quit();
    });
    pumping->setEnabled(true);
    runFor(30000);
    EXPECT_EQ(order_, std::vector<std::string>{"fired while pumping"});
}

TEST_F(QtTimerServiceTest, ATimerStoppedAndRestartedByAnEarlierHandlerWaitsAFullPeriod) {
    std::unique_ptr<platform::Timer> first;
    std::unique_ptr<platform::Timer> second;
    bool sameDispatch = false;
    first = service_.createTimer("first", 100, [&] {
        order_.push_back("first");
        first->setEnabled(false);
        second->setEnabled(false); // both fell due at this instant
        second->setEnabled(true);
        sameDispatch = true;
        service_.singleShot(0, [&] { sameDispatch = false; });
    });
    second = service_.createTimer("second", 100, [&] {
        order_.push_back(sameDispatch ? "second in the same dispatch" : "second");
        second->setEnabled(false);
        QCoreApplication::quit();
    });
    first->setEnabled(true);
    second->setEnabled(true);
    runFor(20000);
    EXPECT_EQ(order_, (std::vector<std::string>{"first", "second"}));
}

// The players' 60 ms and the system time's 40 ms timers follow tenths: they fire on the tenth
// timers' wake-ups, never on instants of their own between them.
TEST_F(QtTimerServiceTest, TimersThatFollowTenthsShareTheWakeUpsOfTheTenthTimers) {
    bool sameDispatch = false;
    int tenths = 0;
    int shared = 0;
    int alone = 0;
    std::unique_ptr<platform::Timer> player;
    std::unique_ptr<platform::Timer> sysTime;
    auto tenth = service_.createTimer("tenth", 100, [&] {
        ++tenths;
        sameDispatch = true;
        service_.singleShot(0, [&] { sameDispatch = false; });
        // Started on a tenth, as the players are by the timers of the tenths.
        player->setEnabled(true);
        sysTime->setEnabled(true);
    });
    player = service_.createTimer("player", 60, [&] {
        ++(sameDispatch ? shared : alone);
        if (shared + alone >= 8)
            QCoreApplication::quit();
    });
    sysTime = service_.createTimer("sysTime", 40, [&] { ++(sameDispatch ? shared : alone); });
    player->followTenths();
    sysTime->followTenths();
    tenth->setEnabled(true);
    runFor(20000);
    EXPECT_EQ(alone, 0);
    EXPECT_GE(shared, 8);
    EXPECT_GE(tenths, 4);
}

TEST_F(QtTimerServiceTest, ATimerMayOutliveTheServiceThatMadeIt) {
    int ticks = 0;
    std::unique_ptr<platform::Timer> t;
    {
        platform::QtTimerService shortLived;
        t = shortLived.createTimer("t", 10, [&] {
            if (++ticks == 3)
                QCoreApplication::quit();
        });
    }
    t->setEnabled(true);
    runFor(20000);
    EXPECT_EQ(ticks, 3);
}

TEST_F(QtTimerServiceTest, ARestingTimerSleepsUntilItsRestEndsOrItIsWoken) {
    platform::RealClock clock;
    std::unique_ptr<platform::Timer> t;
    int ticks = 0;
    // No tick at 40, 60 ... 400; after the rest it ticks with its period again.
    t = service_.createTimer("t", 20, [&] {
        order_.push_back("tick");
        if (++ticks == 1)
            t->restUntil(clock.monotonicMs() + 400);
        if (ticks == 3)
            QCoreApplication::quit();
    });
    t->setEnabled(true);
    service_.singleShot(300, [&] { order_.push_back("300"); });
    runFor(20000);
    ASSERT_GE(order_.size(), 3u);
    EXPECT_EQ(order_[0], "tick");
    EXPECT_EQ(order_[1], "300");
    EXPECT_EQ(order_[2], "tick");

    // A long rest ended by wake(): the tick follows the wake-up, long before the rest's end.
    order_.clear();
    t->setHandler([&] {
        order_.push_back("tick");
        QCoreApplication::quit();
    });
    t->restUntil(clock.monotonicMs() + 60000);
    EXPECT_TRUE(t->resting());
    service_.singleShot(100, [&] {
        order_.push_back("wake");
        t->wake();
    });
    runFor(20000);
    EXPECT_EQ(order_, (std::vector<std::string>{"wake", "tick"}));
}

// A timer that already looked in a wake-up, rests, and is woken by a later handler of the same
// wake-up looks again in it: the change reaches it at once, with no wake-up of its own.
TEST_F(QtTimerServiceTest, ATimerWokenAfterItRanInTheSameWakeUpRunsAgainInIt) {
    platform::RealClock clock;
    bool sameDispatch = false;
    int looks = 0;
    int looksInWakersDispatch = 0;
    int wakes = 0;
    std::unique_ptr<platform::Timer> looker;
    looker = service_.createTimer("looker", 100, [&] {
        ++looks;
        if (sameDispatch)
            ++looksInWakersDispatch;
        looker->restUntil(clock.monotonicMs() + 60000);
    });
    // Due with the looker and made after it: it runs after the looker in the same wake-up.
    auto waker = service_.createTimer("waker", 100, [&] {
        sameDispatch = true;
        service_.singleShot(0, [&] { sameDispatch = false; });
        looker->wake();
        if (++wakes == 3)
            service_.singleShot(0, [] { QCoreApplication::quit(); });
    });
    looker->setEnabled(true);
    waker->setEnabled(true);
    runFor(20000);
    EXPECT_EQ(wakes, 3);
    // The first look on its own, then one after each wake, in the waker's wake-up.
    EXPECT_EQ(looks, 4);
    EXPECT_EQ(looksInWakersDispatch, 3);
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
