#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The station's registry values, kept in one INI file shared by the programs of the PC:
// <system drive>/Velmora/registry.ini. A section is a key path as the Windows registry spells it
// ("HKEY_CURRENT_USER\Software\Microsoft\Multimedia\Sound Mapper"), an entry a named value in
// regedit's notation:
//
//     "Playback"="USB Audio CODEC"          a text (\\, \", \n, \r escaped)
//     "Format"=hex:01,00,02,00              binary, hex-encoded
//     "Count"=dword:0000000a                a 32-bit number, hex
//     @="..."                               the key's default value
//
// Key paths and value names match without regard to case, as in the registry. Section
// [SerialPorts] maps COM port numbers to devices ("COM3=/dev/ttyUSB0"). Every call reads the
// file afresh (another program may have changed it); every write replaces it atomically, and
// lines the station does not know (comments, hand edits) are kept.
namespace platform {

std::filesystem::path defaultRegistryFile();

class Registry {
public:
    explicit Registry(std::filesystem::path file = defaultRegistryFile());

    std::optional<std::string> readString(std::string_view key, std::string_view name) const;
    std::optional<std::vector<std::uint8_t>> readBinary(std::string_view key,
                                                        std::string_view name) const;

    bool writeString(std::string_view key, std::string_view name, std::string_view value,
                     std::string* error = nullptr);
    bool writeBinary(std::string_view key, std::string_view name,
                     const std::vector<std::uint8_t>& value, std::string* error = nullptr);

    // The device of port COM<n>: the [SerialPorts] entry, else /dev/ttyS<n-1>.
    std::filesystem::path serialPortDevice(int comNumber) const;
    bool setSerialPortDevice(int comNumber, const std::filesystem::path& device,
                             std::string* error = nullptr);
    // The COM number of a device (explicit entry first, then the /dev/ttyS<n-1> default);
    // nullopt when the device has none.
    std::optional<int> comNumberOfDevice(const std::filesystem::path& device) const;

    const std::filesystem::path& file() const { return file_; }

private:
    bool writeRaw(std::string_view key, std::string_view name, std::optional<std::string> encoded,
                  std::string* error);
    std::optional<std::string> readRaw(std::string_view key, std::string_view name) const;

    std::filesystem::path file_;
};

} // namespace platform
