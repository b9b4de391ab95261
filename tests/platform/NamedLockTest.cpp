/*
 * Checks that a named lock has one holder at a time, by taking, probing and releasing locks kept
 * as "<name>.lock" files in the fixture's temporary folder. A successful tryAcquire fills an
 * owning pointer, and destroying that object frees the name again. Contention is tried within one
 * process and across a fork, where the parent kills the holder.
 */
#include "platform/NamedLock.h"

#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using platform::NamedLock;
using platform::NamedLocks;

namespace {

class NamedLockTest : public ::testing::Test {
protected:
    // Must stay before locks: members are built in declaration order, and locks reads temp.path()
    // in its initializer.
    testsupport::TempDataRoot temp;
    NamedLocks locks{temp.path()};
};

TEST_F(NamedLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    std::unique_ptr<NamedLock> first, second;
    ASSERT_EQ(locks.tryAcquire("Ombrix", first), NamedLocks::Result::Acquired);
    EXPECT_TRUE(std::filesystem::exists(temp.path() / "Ombrix.lock"));
    // A second open of the same lock file in the same process conflicts as another process
    // would.
    EXPECT_EQ(locks.tryAcquire("Ombrix", second), NamedLocks::Result::HeldElsewhere);
    EXPECT_EQ(second, nullptr);
    EXPECT_TRUE(locks.isHeld("Ombrix"));
    first.reset();
    EXPECT_FALSE(locks.isHeld("Ombrix"));
    EXPECT_EQ(locks.tryAcquire("Ombrix", second), NamedLocks::Result::Acquired);
}

TEST_F(NamedLockTest, AProbeLeavesAFreeLockFree) {
    // Probing twice shows that the first probe did not itself keep the lock.
    EXPECT_FALSE(locks.isHeld("Corvex"));
    EXPECT_FALSE(locks.isHeld("Corvex"));
    std::unique_ptr<NamedLock> held;
    EXPECT_EQ(locks.tryAcquire("Corvex", held), NamedLocks::Result::Acquired);
}

TEST_F(NamedLockTest, LocksOfDifferentNamesAreIndependent) {
    std::unique_ptr<NamedLock> a, b;
    EXPECT_EQ(locks.tryAcquire("Ombrix", a), NamedLocks::Result::Acquired);
    EXPECT_EQ(locks.tryAcquire("Halvex", b), NamedLocks::Result::Acquired);
    EXPECT_EQ(a->name(), "Ombrix");
}

TEST_F(NamedLockTest, TheLockDiesWithItsProcess) {
    // The child reports through this pipe once it has tried the lock; without it the parent could
    // probe too early.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::unique_ptr<NamedLock> held;
        const bool ok = locks.tryAcquire("Ombrix", held) == NamedLocks::Result::Acquired;
        const char c = ok ? '1' : '0';
        (void)!::write(ready[1], &c, 1);
        ::pause(); // killed by the parent while holding the lock
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, '1');
    EXPECT_TRUE(locks.isHeld("Ombrix"));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // waitpid has returned, so the child is gone and this probe cannot race with the kill.
    EXPECT_FALSE(locks.isHeld("Ombrix"));
}

TEST_F(NamedLockTest, UnusableNamesAndFoldersAreErrorsNotHolders) {
    std::unique_ptr<NamedLock> held;
    std::string error;
    // This name would lead out of the lock folder.
    EXPECT_EQ(locks.tryAcquire("../Ombrix", held, &error), NamedLocks::Result::Error);
    EXPECT_FALSE(error.empty());
    NamedLocks nowhere(temp.path() / "missing");
    EXPECT_EQ(nowhere.tryAcquire("Ombrix", held), NamedLocks::Result::Error);
    EXPECT_FALSE(nowhere.isHeld("Ombrix"));
}

} // namespace
