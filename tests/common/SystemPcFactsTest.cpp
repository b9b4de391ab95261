/*
 * Feeds made-up Linux reports to the code that gathers facts about the PC and compares the results
 * with values worked out by hand. The first test passes text straight to the parsing functions, so
 * no real file is involved. The second takes the whole path: files under a temporary root are read
 * through SystemPcProfile and SystemPcFacts and end up as lines of DisplayComputerAssets. The
 * third looks at the operating system's name and version numbers alone, with missing files and
 * incomplete numbers among its cases.
 */
#include "common/SystemPcFacts.h"

#include "platform/Files.h"
#include "platform/SimulatedClock.h"
#include "platform/audio/AudioSystem.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

TEST(SystemPcFacts, ReadsTheKernelsReports) {
    // Two processor blocks give a count of 2, while name, level and revision come from the first
    // block. The second block's model 1 and name "y" are there to show up if a later block ever
    // overwrites the first.
    const auto cpu = common::parseCpuInfo(
        "processor\t: 0\nvendor_id\t: GenuineIntel\ncpu family\t: "
        "6\nmodel\t\t: 158\nmodel name\t: Intel(R) Core(TM) i5-8400 CPU @ 2.80GHz\n"
        "stepping\t: 10\n\nprocessor\t: 1\ncpu family\t: 6\nmodel\t\t: 1\nmodel name\t: y\n",
        "x86_64");
    EXPECT_EQ(cpu.architecture, 0);
    EXPECT_EQ(cpu.name, "Intel(R) Core(TM) i5-8400 CPU @ 2.80GHz");
    EXPECT_EQ(cpu.count, 2);
    EXPECT_EQ(cpu.level, 6);
    // The revision holds the model in the high byte and the stepping in the low one: 158 is 0x9E
    // and 10 is 0x0A, so 158 * 256 + 10 gives 0x9E0A.
    EXPECT_EQ(cpu.revision, 0x9E0A);
    // Machine names outside the known families, the empty one included, give 0xFFFF rather than 0,
    // because 0 already means x86.
    for (const auto& [machine, code] : std::vector<std::pair<const char*, int>>{{"x86_64", 0},
                                                                                {"i686", 0},
                                                                                {"i386", 0},
                                                                                {"mips64", 1},
                                                                                {"alpha", 2},
                                                                                {"ppc64le", 3},
                                                                                {"aarch64", 0xFFFF},
                                                                                {"riscv64", 0xFFFF},
                                                                                {"", 0xFFFF}})
        EXPECT_EQ(common::architectureOf(machine), code) << machine;

    // The kB figures are turned into bytes with 1024. Available memory follows MemAvailable, not
    // MemFree, so the load is (1000 - 250) / 1000 = 75 percent. The virtual figures come from the
    // commit lines: 900 kB in total and 900 - 300 = 600 kB, or 614,400 bytes, still available.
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
    // Text without the expected entries gives no value, not a structure full of zeros.
    EXPECT_FALSE(common::parseMemInfo("nothing"));

    // Lines marked nodev are left out, and the tab in front of the other names is not part of the
    // name.
    const auto fsTypes =
        common::parseDeviceFileSystems("nodev\tsysfs\nnodev\ttmpfs\n\text4\n\tvfat\n");
    EXPECT_EQ(fsTypes, (std::set<std::string>{"ext4", "vfat"}));
    // The sysfs and tmpfs mounts drop out because their types are not in the set. The nfs4 mount
    // stays although its type is missing there too, which makes three. The mount table writes a
    // blank as octal \040, and this has to be undone before the path can be used.
    const auto mounts = common::parseRealMounts(
        "sysfs /sys sysfs rw 0 0\n/dev/sda1 / ext4 rw 0 0\ntmpfs /run tmpfs rw 0 0\n"
        "/dev/sdb1 /media/My\\040Stick vfat rw 0 0\nserver:/x /mnt/x nfs4 rw 0 0\n",
        fsTypes);
    // Stops the test here on a wrong count, since the lines below index into the list.
    ASSERT_EQ(mounts.size(), 3u);
    EXPECT_EQ(mounts[1].mountPoint, "/media/My Stick");
    EXPECT_EQ(common::driveTypeOf(mounts[0], false), common::DriveType::Fixed);
    EXPECT_EQ(common::driveTypeOf(mounts[1], true), common::DriveType::Removable);
    EXPECT_EQ(common::driveTypeOf(mounts[2], false), common::DriveType::Remote);
}

// The report's processor and operating system come from the machine: its os-release, its
// kernel and its /proc/cpuinfo, here a made-up machine's, given through a folder that stands
// for its root.
TEST(SystemPcFacts, TheReportTellsTheMachinesOwnSystemAndProcessor) {
    testsupport::TempDataRoot temp;
    const auto root = temp.path() / "machine";
    testsupport::TempDataRoot::writeFile(
        root / "etc" / "os-release", "NAME=\"Ubuntu\"\nVERSION=\"22.04.4 LTS (Jammy Jellyfish)\"\n"
                                     "PRETTY_NAME=\"Ubuntu 22.04.4 LTS\"\nID=ubuntu\n");
    testsupport::TempDataRoot::writeFile(
        root / "proc" / "cpuinfo",
        "processor\t: 0\nvendor_id\t: AuthenticAMD\ncpu family\t: 25\nmodel\t\t: 33\n"
        "model name\t: AMD Ryzen 5 5600X 6-Core Processor\nstepping\t: 0\ncpu MHz\t\t: "
        "3700.000\n\nprocessor\t: 1\ncpu family\t: 25\n");
    // The kernel's name, release and machine are passed in as text, so the computer running the
    // test has no influence on them.
    const platform::SystemPcProfile pc(root, {"Linux", "5.15.0-105-generic", "x86_64"});
    platform::SimulatedClock clock(platform::SimulatedClock::localDateTime(2026, 3, 14, 19));
    platform::Registry registry(temp.path() / "registry.ini");
    const auto audio = platform::audio::createNullAudioSystem({&clock, &clock, true});
    common::SystemPcFacts facts(clock, pc, registry, clock, *audio, root);

    const auto os = facts.os();
    ASSERT_TRUE(os);
    EXPECT_EQ(os->name, "Ubuntu 22.04.4 LTS");
    // Only the leading numbers of "5.15.0-105-generic" become version parts. The full release
    // stays readable in the service pack text below.
    EXPECT_EQ((std::array<int, 3>{os->major, os->minor, os->build}),
              (std::array<int, 3>{5, 15, 0}));
    EXPECT_EQ(os->servicePack, "Linux 5.15.0-105-generic");
    const auto report = common::DisplayComputerAssets(facts);
    // The model and stepping are printed as two hexadecimal digits, so model 33 appears as 21,
    // while the processor level stays decimal. Lines must match in full, leading blanks included,
    // but their order in the report is not checked.
    for (const char* line :
         {"  Intel Processor Architecture: AMD Ryzen 5 5600X 6-Core Processor",
          "  No of Processors: 2", "  Processor Level: 25", "  Processor Revision/Model: 21",
          "  Processor Revision/Stepping: 00", "CPU speed: 3,700 MHz", "  OS: Ubuntu 22.04.4 LTS",
          "  Major Version: 5", "  Minor Version: 15", "  Build Number: 0",
          "  Service Pack: Linux 5.15.0-105-generic"})
        EXPECT_NE(std::find(report.begin(), report.end(), line), report.end()) << line;
}

// os-release's name: PRETTY_NAME, else NAME and VERSION; quotes and escapes undone; no file at
// all gives the kernel's name. The kernel's release gives the version numbers.
TEST(SystemPcFacts, OsReleaseAndKernelVersions) {
    struct Case {
        const char* text;
        const char* name;
    };
    // An empty PRETTY_NAME counts as absent, so NAME is used, and a NAME without VERSION stands
    // alone with no trailing blank. Leading blanks and a carriage return at the line's end do not
    // get into the name.
    for (const Case& c : {Case{"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=Debian\n",
                               "Debian GNU/Linux 12 (bookworm)"},
                          Case{"NAME='Fedora Linux'\nVERSION=\"40 (Workstation Edition)\"\n",
                               "Fedora Linux 40 (Workstation Edition)"},
                          Case{"PRETTY_NAME=\"\"\nNAME=Arch\n", "Arch"},
                          Case{"PRETTY_NAME=\"A \\\"quoted\\\" one\"\n", "A \"quoted\" one"},
                          Case{"  PRETTY_NAME=Plain\r\n", "Plain"}, Case{"ID=x\n", ""}})
        EXPECT_EQ(platform::osReleaseName(c.text), c.name) << c.text;

    testsupport::TempDataRoot temp;
    // This must run before the file below is written, because the kernel's name is used only while
    // the folder holds no os-release. The numbers stop at the first dash, giving 6, 18 and 44.
    const auto os = platform::readOperatingSystem(temp.path(), {"Linux", "6.18.44-fc-v2771", "x"});
    EXPECT_EQ(os.name, "Linux");
    EXPECT_EQ((std::array<int, 3>{os.major, os.minor, os.build}), (std::array<int, 3>{6, 18, 44}));
    // With no etc/os-release in the folder, the copy under usr/lib is the one that gets read.
    testsupport::TempDataRoot::writeFile(temp.path() / "usr" / "lib" / "os-release",
                                         "PRETTY_NAME=\"From usr/lib\"\n");
    // Version parts that are missing or not numeric read as 0, and the system's name still comes
    // from the file whatever the release looks like.
    for (const auto& [release, parts] : std::vector<std::pair<const char*, std::array<int, 3>>>{
             {"6.1", {6, 1, 0}}, {"5", {5, 0, 0}}, {"", {0, 0, 0}}, {"abc", {0, 0, 0}}}) {
        const auto v = platform::readOperatingSystem(temp.path(), {"Linux", release, "x86_64"});
        EXPECT_EQ(v.name, "From usr/lib");
        EXPECT_EQ((std::array<int, 3>{v.major, v.minor, v.build}), parts) << release;
    }
}
