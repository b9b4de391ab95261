/*
 * Exercises a registry kept as an INI-like text file: typed values are written and read back
 * through one Registry object, and the file's text is checked as well. Sections stand for keys,
 * strings are stored in quotes and binary data as hex figures. The tests also cover files edited
 * by hand, the mapping between COM numbers and device paths, and a write that fails for lack of
 * room.
 */
#include "platform/Registry.h"

#include "platform/Files.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

using platform::Registry;

namespace {

const std::string kMapper = "HKEY_CURRENT_USER\\Software\\Microsoft\\Multimedia\\Sound Mapper";

class RegistryTest : public ::testing::Test {
protected:
    testsupport::TempDataRoot temp;
    // Declared after temp, so the temporary system drive exists before reg is built and outlasts
    // it.
    Registry reg; // default place: <system drive>/Velmora/registry.ini
};

TEST_F(RegistryTest, LivesOnTheSystemDrive) {
    EXPECT_EQ(reg.file(), temp.systemDrive() / "Velmora" / "registry.ini");
    // Nothing has been written yet, and a missing value reads as an empty optional.
    EXPECT_FALSE(reg.readString(kMapper, "Playback"));
}

TEST_F(RegistryTest, ValuesRoundTripWithTheirTypes) {
    const std::vector<std::uint8_t> format = {0x01, 0x00, 0x02, 0x00, 0x44, 0xAC, 0xFF};
    // Quotes and backslashes also delimit and escape in the file, so they must survive the round
    // trip.
    ASSERT_TRUE(reg.writeString(kMapper, "Playback", "USB Audio \"CODEC\" \\ 1"));
    ASSERT_TRUE(reg.writeBinary(kMapper, "Format", format));
    // An empty name is a valid value name of its own.
    ASSERT_TRUE(reg.writeString(kMapper, "", "default"));
    // A line break inside a value must not split its entry, since the file is read line by line.
    ASSERT_TRUE(reg.writeString(kMapper, "Lines", "one\r\ntwo"));

    EXPECT_EQ(reg.readString(kMapper, "Playback"), "USB Audio \"CODEC\" \\ 1");
    EXPECT_EQ(reg.readBinary(kMapper, "Format"), format);
    EXPECT_EQ(reg.readString(kMapper, ""), "default");
    EXPECT_EQ(reg.readString(kMapper, "Lines"), "one\r\ntwo");
    // A value read as another type is not there.
    EXPECT_FALSE(reg.readString(kMapper, "Format"));
    EXPECT_FALSE(reg.readBinary(kMapper, "Playback"));

    const auto text = platform::readFile(reg.file());
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("[" + kMapper + "]\r\n"), std::string::npos);
    // Bytes are written as two lower-case figures each, separated by commas, so 0xAC becomes "ac".
    EXPECT_NE(text->find("\"Format\"=hex:01,00,02,00,44,ac,ff\r\n"), std::string::npos);
}

TEST_F(RegistryTest, KeysAndNamesMatchWithoutRegardToCaseAndRewritesReplace) {
    ASSERT_TRUE(reg.writeString(kMapper, "Playback", "first"));
    // Key and value name both differ in case from the first write, yet this must replace that
    // entry instead of adding a second section or value.
    ASSERT_TRUE(reg.writeString("hkey_current_user\\software\\microsoft\\multimedia\\sound mapper",
                                "PLAYBACK", "second"));
    EXPECT_EQ(reg.readString(kMapper, "playback"), "second");
    const auto lines = platform::readTextLines(reg.file());
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->size(), 2u); // one section, one value
}

TEST_F(RegistryTest, HandEditedLinesAreKeptAndReadLeniently) {
    // The sample mixes a comment, unquoted values, blanks around "=", a malformed hex value and a
    // line with no "=" at all; its lines end in a bare LF.
    testsupport::TempDataRoot::writeFile(reg.file(), "; station PC, edited by hand\n"
                                                     "[Other]\n"
                                                     "Name = plain text\n"
                                                     "\"Broken\"=hex:0\n"
                                                     "garbage line\n"
                                                     "\n"
                                                     "[SerialPorts]\n"
                                                     "com3 = /dev/ttyUSB0\n");
    EXPECT_EQ(reg.readString("Other", "name"), "plain text");
    EXPECT_FALSE(reg.readBinary("Other", "Broken")); // an odd number of figures
    ASSERT_TRUE(reg.writeString("Other", "Added", "x"));
    const auto text = platform::readFile(reg.file());
    ASSERT_TRUE(text);
    // The write turned the LF endings into CR LF but kept the comment as the first line.
    EXPECT_EQ(text->rfind("; station PC, edited by hand\r\n", 0), 0u);
    // A new value goes after the last filled line of its section, so the blank line still
    // separates it from the next one.
    EXPECT_NE(text->find("garbage line\r\n\"Added\"=\"x\"\r\n\r\n[SerialPorts]"),
              std::string::npos);
    // The entry is spelled "com3", so port names match without regard to case too.
    EXPECT_EQ(reg.serialPortDevice(3), "/dev/ttyUSB0");
}

TEST_F(RegistryTest, ComPortsMapToDevicesWithTheTtySDefault) {
    // With no entry, COM n falls back to ttyS(n-1): COM1 gives ttyS0 and COM4 gives ttyS3.
    EXPECT_EQ(reg.serialPortDevice(1), "/dev/ttyS0");
    EXPECT_EQ(reg.serialPortDevice(4), "/dev/ttyS3");
    ASSERT_TRUE(reg.setSerialPortDevice(1, "/dev/ttyUSB0"));
    ASSERT_TRUE(reg.setSerialPortDevice(7, "/dev/pts/5"));
    EXPECT_EQ(reg.serialPortDevice(1), "/dev/ttyUSB0");
    EXPECT_EQ(reg.serialPortDevice(7), "/dev/pts/5");
    EXPECT_EQ(reg.serialPortDevice(2), "/dev/ttyS1");

    EXPECT_EQ(reg.comNumberOfDevice("/dev/pts/5"), 7);
    EXPECT_EQ(reg.comNumberOfDevice("/dev/ttyUSB0"), 1);
    // No entry names this device, so the default rule is applied backwards: ttyS1 gives COM2.
    EXPECT_EQ(reg.comNumberOfDevice("/dev/ttyS1"), 2);
    // COM1 is mapped elsewhere, so ttyS0 has no COM number of its own.
    EXPECT_FALSE(reg.comNumberOfDevice("/dev/ttyS0"));
    EXPECT_FALSE(reg.comNumberOfDevice("/dev/ttyACM0"));

    const auto text = platform::readFile(reg.file());
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("[SerialPorts]\r\nCOM1=/dev/ttyUSB0\r\nCOM7=/dev/pts/5\r\n"),
              std::string::npos);
}

TEST_F(RegistryTest, AFailedWriteKeepsTheOldFile) {
    ASSERT_TRUE(reg.writeString("K", "V", "old"));
    {
        // The old file fits within 64 bytes but the 4096-character value cannot, so the write
        // fails partway. The limit ends with this block, before the old value is read back.
        testsupport::FileSizeLimit fullDisk(64);
        std::string error;
        EXPECT_FALSE(reg.writeString("K", "V", std::string(4096, 'n'), &error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(reg.readString("K", "V"), "old");
}

} // namespace
