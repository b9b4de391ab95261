#include "common/PcReport.h"

#include <gtest/gtest.h>

namespace {

using common::DriveFacts;
using common::DriveType;
using common::FakePcFacts;

// A PC with one fixed disk, one removable drive without a medium, two sound cards, ports 1 and
// 3, two environment strings, processors 1 and 3.
FakePcFacts knownPc() {
    FakePcFacts pc;
    pc.cpu = common::ProcessorFacts{0, "Intel(R) Core(TM) i5-8400 CPU @ 2.80GHz", 6, 0x9E0A, 4};
    pc.mhz = 2400;
    pc.system = platform::OperatingSystem{"Debian GNU/Linux 12 (bookworm)", 6,       1, 0,
                                          "Linux 6.1.0-18-amd64",           "x86_64"};
    DriveFacts root;
    root.letter = "/";
    root.type = DriveType::Fixed;
    root.size = 250'000'000'000ull;
    root.free = 1'234'567ull;
    root.label = "system";
    root.serial = 3405691582u;
    root.fileSystem = "ext4";
    DriveFacts stick;
    stick.letter = "/media/usb";
    stick.type = DriveType::Removable;
    stick.label = "   ";
    stick.fileSystem = "vfat";
    pc.disks = std::vector<DriveFacts>{root, stick};
    pc.env = std::vector<std::string>{"PATH=/usr/bin:/bin", "DB_PASSWORD=x"};
    pc.mem = common::MemoryFacts{37,        16'000'000'000, 10'000'000'000, 2'000'000'000,
                                 1'000'000, 18'000'000'000, 9'000'000'000};
    pc.cards = std::vector<std::string>{"USB Audio CODEC (card 1)", " ", "HDA Intel (card 0)"};
    pc.openPorts = {1, 3};
    pc.masks = common::AffinityFacts{15, 5};
    return pc;
}

TEST(PcReport, FullReportOfAKnownPcByteForByte) {
    FakePcFacts pc = knownPc();
    const std::vector<std::string> expected = {
        "3/14/2026 7:00:00 PM",
        "",
        "PROCESSOR INFORMATION",
        "  Intel Processor Architecture: Intel(R) Core(TM) i5-8400 CPU @ 2.80GHz",
        "  No of Processors: 4",
        "  Processor Level: 6",
        "  Processor Revision/Model: 9E",
        "  Processor Revision/Stepping: 0A",
        "",
        "CPU speed: 2,400 MHz",
        "",
        "OPERATING SYSTEM",
        "  OS: Debian GNU/Linux 12 (bookworm)",
        "  Major Version: 6",
        "  Minor Version: 1",
        "  Build Number: 0",
        "  Service Pack: Linux 6.1.0-18-amd64",
        "",
        "AVAILABLE DRIVES",
        "  /: Fixed" + std::string(14, ' ') +
            " , Size: 250,000,000,000 bytes , Free:       1,234,567 bytes",
        "      (Volume Name: system, Serial #: 3405691582, File Sys Name: ext4)",
        "  /media/usb: Removable" + std::string(10, ' ') +
            " , Size:              -1 bytes , Free:              -1 "
            "bytes",
        "      (Volume Name: No name assigned, Serial #: 0, File Sys Name: vfat)",
        "",
        "ENVIRONMENT VARIABLES",
        "  PATH=/usr/bin:/bin",
        "  DB_PASSWORD=*****",
        "",
        "GLOBAL MEMORY STATUS:",
        "  Record structure size: 64 bytes",
        "  Current memory load: 37%",
        "  Total physical memory: 16,000,000,000 bytes",
        "  Total available physical memory: 10,000,000,000 bytes",
        "  Total paging file size: 2,000,000,000 bytes",
        "  Total available paging file memory: 1,000,000 bytes",
        "  Total virtual memory: 18,000,000,000 bytes",
        "  Total available virtual memory: 9,000,000,000 bytes",
        "",
        "SOUND CARDS",
        "  1: USB Audio CODEC (card 1)",
        "  3: HDA Intel (card 0)",
        "",
        "COMPORTS",
        "  Tested ports that DO exist are: 1, 3, ",
        "  Tested ports that do NOT exist are: 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, "
        "17, 18, 19, 20, ",
        "  (Note: ports in use by another program will NOT exist in this test)",
        "",
        "CPU AFFINITY:",
        "  System mask: 15",
        "  Application mask: 5",
        "  Application assigned to: Processors 1 and 3",
    };
    EXPECT_EQ(common::GetComputerAssets(pc), expected);
}

// The other architectures name themselves by the table; only an x86 processor has the lines of
// its family and revision. A system without a kernel text has no service pack.
TEST(PcReport, ArchitecturesAndAnEmptyServicePack) {
    struct Case {
        int architecture;
        const char* line;
        bool revisionLines;
    };
    const Case cases[] = {
        {0, "  Intel Processor Architecture: AMD EPYC", true},
        {1, "  MIPS Processor Architecture", false},
        {3, "  PPC Processor Architecture", false},
        {0xFFFF, "  Unknown Processor Architecture", false},
    };
    for (const auto& c : cases) {
        FakePcFacts pc = knownPc();
        pc.cpu = common::ProcessorFacts{c.architecture, "AMD EPYC", 23, 0x0102, 2};
        const auto r = common::GetComputerAssets(pc);
        const auto heading = std::find(r.begin(), r.end(), "PROCESSOR INFORMATION");
        ASSERT_NE(heading, r.end());
        EXPECT_EQ(*(heading + 1), c.line);
        EXPECT_EQ(*(heading + 2), "  No of Processors: 2");
        EXPECT_EQ(*(heading + 3) == "  Processor Level: 23", c.revisionLines) << c.line;
    }
    FakePcFacts pc = knownPc();
    pc.system->servicePack = "  ";
    const auto r = common::GetComputerAssets(pc);
    EXPECT_NE(std::find(r.begin(), r.end(), "  Service Pack: no Service Pack has been installed"),
              r.end());
}

TEST(PcReport, NoSerialPortsEndsTheExistLineAtItsLabel) {
    FakePcFacts pc = knownPc();
    pc.openPorts = {};
    const auto report = common::GetComputerAssets(pc);
    EXPECT_NE(std::find(report.begin(), report.end(), "  Tested ports that DO exist are: "),
              report.end());
}

TEST(PcReport, AssignedProcessorsLineOnlyForMasksUpToFifteen) {
    struct Case {
        std::uint64_t mask;
        std::optional<std::string> line;
    };
    const Case cases[] = {
        {0, "  Application assigned to: All processors"},
        {5, "  Application assigned to: Processors 1 and 3"},
        {11, "  Application assigned to: Processors 1,2,4"},
        {15, "  Application assigned to: Processors 1,2,3,4"},
        {16, std::nullopt},
        {255, std::nullopt},
    };
    for (const auto& c : cases) {
        FakePcFacts pc = knownPc();
        pc.masks = common::AffinityFacts{255, c.mask};
        const auto report = common::GetComputerAssets(pc);
        ASSERT_EQ(report[report.size() - 2 - (c.line ? 1 : 0)], "  System mask: 255") << c.mask;
        if (c.line)
            EXPECT_EQ(report.back(), *c.line) << c.mask;
        else
            EXPECT_EQ(report.back(), "  Application mask: " + std::to_string(c.mask));
    }
}

TEST(PcReport, SecretsInTheEnvironmentAreHidden) {
    struct Case {
        const char* in;
        const char* shown;
    };
    const Case cases[] = {
        {"DB_PASSWORD=x", "DB_PASSWORD=*****"},
        {"github_token=abc", "github_token=*****"},
        {"SSH_KEY_FILE=/k", "SSH_KEY_FILE=*****"},
        {"ClientSecret=s", "ClientSecret=*****"},
        {"AWS_CREDENTIALS=c", "AWS_CREDENTIALS=*****"},
        {"PATH=/usr/bin", "PATH=/usr/bin"},
        {"HOME=/home/pass", "HOME=/home/pass"}, // a value alone never hides it
        {"EMPTY=", "EMPTY="},
        {"=odd", "=odd"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::environmentLine(c.in), c.shown) << c.in;
}

// What the support archive and the backups would carry off the PC: every credential an
// environment value holds is masked, by the variable's name or by its place in a URL.
TEST(PcReport, CredentialsAnywhereInTheEnvironmentAreMasked) {
    struct Case {
        const char* in;
        const char* shown;
    };
    const Case cases[] = {
        // By the variable's name.
        {"SMTP_AUTH=plain:mail:s3cret", "SMTP_AUTH=*****"},
        {"MYSQL_PWD=s3cret", "MYSQL_PWD=*****"},
        {"GPG_PRIVATE=abc", "GPG_PRIVATE=*****"},
        {"SESSION_COOKIE=abc", "SESSION_COOKIE=*****"},
        {"Authorization=Bearer x", "Authorization=*****"},
        // The user-info of a URL, whatever the variable.
        {"http_proxy=http://jo:s3cret@proxy.lan:3128/", "http_proxy=http://*****@proxy.lan:3128/"},
        {"HTTPS_PROXY=https://jo@proxy.lan", "HTTPS_PROXY=https://*****@proxy.lan"},
        {"DATABASE_URL=postgres://station:s3cret@db:5432/log",
         "DATABASE_URL=postgres://*****@db:5432/log"},
        {"MIRRORS=ftp://a:b@one/x ftp://c:d@two/y", "MIRRORS=ftp://*****@one/x ftp://*****@two/y"},
        {"ALL_PROXY=jo:s3cret@proxy.lan:1080", "ALL_PROXY=*****@proxy.lan:1080"},
        // A password inside a URL's parameters or a setting string.
        {"FEED=https://x.example/now?station=KXYZ&token=abc123#top",
         "FEED=https://x.example/now?station=KXYZ&token=*****#top"},
        {"ODBC=Server=db;Uid=jo;Pwd=s3cret;", "ODBC=Server=db;Uid=jo;Pwd=*****;"},
        // Nothing to hide.
        {"HOME_PAGE=https://x.example/a@b", "HOME_PAGE=https://x.example/a@b"},
        {"MAILTO=ops@station.example", "MAILTO=ops@station.example"},
        {"LS_COLORS=rs=0:di=01;34", "LS_COLORS=rs=0:di=01;34"},
        {"URL=http://x.example:8080/", "URL=http://x.example:8080/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::environmentLine(c.in), c.shown) << c.in;
}

TEST(PcReport, AFailingFactSkipsTheRestOfItsSectionOnly) {
    FakePcFacts pc = knownPc();
    pc.cpu.reset();
    pc.env.reset();
    pc.mem.reset();
    pc.mhz.reset();
    auto disks = *pc.disks;
    disks[0].failed = true;
    pc.disks = disks;
    const auto r = common::GetComputerAssets(pc);
    const auto at = [&](const std::string& line) {
        return std::find(r.begin(), r.end(), line) - r.begin();
    };
    EXPECT_EQ(r[at("PROCESSOR INFORMATION") + 1], "");
    EXPECT_EQ(r[at("PROCESSOR INFORMATION") + 2], "CPU speed:     0 MHz");
    EXPECT_EQ(r[at("AVAILABLE DRIVES") + 1], "Error1");
    EXPECT_EQ(r[at("AVAILABLE DRIVES") + 2].rfind("  /media/usb: Removable", 0), 0u);
    EXPECT_EQ(r[at("ENVIRONMENT VARIABLES") + 1], "  Error geting Environment Variables");
    EXPECT_EQ(r[at("GLOBAL MEMORY STATUS:") + 1], "");
    EXPECT_EQ(r[at("GLOBAL MEMORY STATUS:") + 2], "SOUND CARDS");
    EXPECT_EQ(r.back(), "  Application assigned to: Processors 1 and 3");
}

TEST(PcReport, ConfigurationReportLeavesOutEnvironmentCardsAndPorts) {
    FakePcFacts pc = knownPc();
    const auto r = common::DisplayComputerAssets(pc);
    ASSERT_GE(r.size(), 4u);
    EXPECT_EQ(r[1], "");
    EXPECT_EQ(r[2], "PC CONFIGURATION");
    EXPECT_EQ(r[4], "PROCESSOR INFORMATION");
    for (const char* absent : {"ENVIRONMENT VARIABLES", "SOUND CARDS", "COMPORTS"})
        EXPECT_EQ(std::find(r.begin(), r.end(), absent), r.end()) << absent;
    for (const char* present :
         {"OPERATING SYSTEM", "AVAILABLE DRIVES", "GLOBAL MEMORY STATUS:", "CPU AFFINITY:"})
        EXPECT_NE(std::find(r.begin(), r.end(), present), r.end()) << present;
    const std::string message = common::reportMessage(r);
    EXPECT_EQ(message.substr(0, r[0].size() + 2), r[0] + "\n\r");
    EXPECT_EQ(message.substr(message.size() - 2), "\n\r");
}

TEST(PcReport, ThousandsSeparatorsAndWidth) {
    EXPECT_EQ(common::thousands(0), "0");
    EXPECT_EQ(common::thousands(999), "999");
    EXPECT_EQ(common::thousands(1000), "1,000");
    EXPECT_EQ(common::thousands(-1, 15), "             -1");
    EXPECT_EQ(common::thousands(-1234567), "-1,234,567");
    EXPECT_EQ(common::thousands(3000, 5), "3,000");
    EXPECT_EQ(common::thousands(800, 5), "  800");
}

} // namespace
