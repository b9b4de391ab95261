#include "common/SystemPcFacts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(SystemPcFacts, ReadsTheKernelsReports) {
    const auto cpu =
        common::parseCpuInfo("processor\t: 0\nvendor_id\t: GenuineIntel\ncpu family\t: "
                             "6\nmodel\t\t: 158\nmodel name\t: x\nstepping\t: 10\n\n"
                             "processor\t: 1\ncpu family\t: 6\nmodel\t\t: 1\n");
    EXPECT_EQ(cpu.count, 2);
    EXPECT_EQ(cpu.level, 6);
    EXPECT_EQ(cpu.revision, 0x9E0A);

    const auto mem =
        common::parseMemInfo("MemTotal:       1000 kB\nMemFree: 1 kB\nMemAvailable:    "
                             "250 kB\nSwapTotal: 400 kB\nSwapFree: 100 kB\n"
                             "CommitLimit: 900 kB\nCommitted_AS: 300 kB\n");
    ASSERT_TRUE(mem);
    EXPECT_EQ(mem->totalPhysical, 1'024'000u);
    EXPECT_EQ(mem->availablePhysical, 256'000u);
    EXPECT_EQ(mem->loadPercent, 75);
    EXPECT_EQ(mem->totalPaging, 409'600u);
    EXPECT_EQ(mem->availablePaging, 102'400u);
    EXPECT_EQ(mem->totalVirtual, 921'600u);
    EXPECT_EQ(mem->availableVirtual, 614'400u);
    EXPECT_FALSE(common::parseMemInfo("nothing"));

    const auto fsTypes =
        common::parseDeviceFileSystems("nodev\tsysfs\nnodev\ttmpfs\n\text4\n\tvfat\n");
    EXPECT_EQ(fsTypes, (std::set<std::string>{"ext4", "vfat"}));
    const auto mounts = common::parseRealMounts(
        "sysfs /sys sysfs rw 0 0\n/dev/sda1 / ext4 rw 0 0\ntmpfs /run tmpfs rw 0 0\n"
        "/dev/sdb1 /media/My\\040Stick vfat rw 0 0\nserver:/x /mnt/x nfs4 rw 0 0\n",
        fsTypes);
    ASSERT_EQ(mounts.size(), 3u);
    EXPECT_EQ(mounts[1].mountPoint, "/media/My Stick");
    EXPECT_EQ(common::driveTypeOf(mounts[0], false), common::DriveType::Fixed);
    EXPECT_EQ(common::driveTypeOf(mounts[1], true), common::DriveType::Removable);
    EXPECT_EQ(common::driveTypeOf(mounts[2], false), common::DriveType::Remote);
}
