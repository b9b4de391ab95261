/*
 * Checks the version, memory and processor speed rules on fixed text, then asks the running
 * machine for values that can only be bounded loosely.
 */
#include "platform/PcProfile.h"

#include <gtest/gtest.h>

namespace {

// Every rule that compares a Windows version sees Linux as Windows 6.2.
TEST(PcProfile, LinuxCountsAsWindows62InTheRules) {
    const auto v = platform::comparedWindowsVersion();
    EXPECT_EQ(v.major, 6);
    EXPECT_EQ(v.minor, 2);
}

TEST(PcProfile, KernelReportsAreParsedIn64Bits) {
    // The report counts in units of 1024 bytes: 67108864 * 1024 = 68719476736.
    EXPECT_EQ(platform::parseMemTotal("MemTotal:       67108864 kB\nMemFree: 1 kB\n"),
              68719476736ull); // 64 GiB: far beyond 32 bits
    EXPECT_EQ(platform::parseMemTotal("MemFree: 1 kB\n"), std::nullopt);
    EXPECT_EQ(platform::parseMemTotal("MemTotal: lots\n"), std::nullopt);

    const char* cpuinfo = "processor\t: 0\ncpu MHz\t\t: 799.998\n\nprocessor\t: 1\n"
                          "cpu MHz\t\t: 3400.012\n";
    // The processors differ, 799.998 and 3400.012 MHz, so taking the first entry would fail here;
    // the result is in whole MHz.
    EXPECT_EQ(platform::parseCpuInfoMhz(cpuinfo), 3400);
    EXPECT_EQ(platform::parseCpuInfoMhz("processor : 0\nBogoMIPS : 50.00\n"), std::nullopt);
    // This source counts in kHz: 3600000 / 1000 = 3600 MHz.
    EXPECT_EQ(platform::parseCpuFreqKhz("3600000\n"), 3600);
    EXPECT_EQ(platform::parseCpuFreqKhz("\n"), std::nullopt);
}

TEST(PcProfile, TheRunningMachineReportsMemoryAndNoScreenWithoutAnApplication) {
    platform::SystemPcProfile pc;
    const auto mem = pc.physicalMemoryBytes();
    ASSERT_TRUE(mem);
    // 64 MiB is only a floor, as the real size depends on the machine.
    EXPECT_GT(*mem, 64ull << 20);
    EXPECT_EQ(pc.screenWidth(), std::nullopt);
    // The running system names itself and its kernel's version.
    const auto os = pc.operatingSystem();
    EXPECT_FALSE(os.name.empty());
    EXPECT_EQ(os.servicePack.rfind("Linux ", 0), 0u);
    EXPECT_GT(os.major, 0);
}

} // namespace
