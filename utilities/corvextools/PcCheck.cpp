#include "utilities/corvextools/PcCheck.h"

#include "platform/Text.h"

namespace kestrane::corvextools {

std::string operatingSystemName(int major, int minor) {
    struct Name {
        int major, minor;
        const char* name;
    };
    static constexpr Name kNames[] = {{4, 0, "Windows NT 4.0"},
                                      {4, 10, "Windows 98"},
                                      {4, 90, "Windows Me"},
                                      {3, 51, "Windows NT 3.51"},
                                      {5, 0, "Windows 2000"},
                                      {5, 1, "Windows XP"},
                                      {5, 2, "Windows Server 2003 family"},
                                      {6, 0, "Windows Vista"},
                                      {6, 1, "Windows Seven"},
                                      {6, 2, "Windows Eight"},
                                      {10, 0, "Windows Ten"}};
    for (const auto& n : kNames)
        if (n.major == major && n.minor == minor)
            return n.name;
    return {};
}

namespace {

bool accepted(int major, int minor) {
    return (major == 5 && minor == 1) || (major == 6 && minor <= 2) || (major == 10 && minor == 0);
}

} // namespace

PcCheck::PcCheck(const platform::PcProfile& profile,
                 std::vector<common::SaltedSecret> overrideCodes)
    : profile_(profile), codes_(std::move(overrideCodes)) {}

std::string PcCheck::GetBasicPC() {
    const platform::WindowsVersion v = platform::windowsVersion();
    const std::string name = operatingSystemName(v.major, v.minor);
    view_->showHeading(platform::toUpperAscii("PC Operating System:  " + name + "  (" +
                                              std::to_string(v.major) + "." +
                                              std::to_string(v.minor) + ")"));
    // The rated clock: the processor's highest frequency, which power saving does not lower.
    // A PC that does not tell it (0 or nothing) is not taken for a slow one.
    const std::optional<std::int64_t> reported = profile_.cpuMhz();
    const std::int64_t mhz = reported.value_or(0);
    const bool known = mhz > 0;
    std::string report = "OPERATING SYSTEM: " + name;
    report += "\n\r    Major Version: " + std::to_string(v.major);
    report += "\n\r    Minor Version: " + std::to_string(v.minor);
    report += "\n\r    Build Number: " + std::to_string(v.build);
    report +=
        "\n\r    Service Pack: " +
        (v.servicePack.empty() ? std::string("no Service Pack has been installed") : v.servicePack);
    report +=
        "\n\r\n\rCPU SPEED: " + (known ? std::to_string(mhz) + "MHz" : std::string("unknown"));

    errors_.clear();
    if (!accepted(v.major, v.minor)) {
        errors_.push_back("ERROR (1): this PC has a " + name +
                          " operating system and NOT Windows XP or VISTA!");
        errors_.push_back("");
    }
    if (known && mhz < kMinimumMhz)
        errors_.push_back("ERROR(2): this PC has a " + std::to_string(mhz) +
                          " MHz processor. The minimum is 1000MHz !");
    blocked_ = !errors_.empty() && !overridden_;
    view_->showErrors(errors_);
    view_->showErrorPanel(blocked_);
    return report;
}

void PcCheck::enterOverride(const std::string& typed) {
    if (!blocked_ || platform::trim(typed).empty())
        return;
    for (const auto& code : codes_)
        if (code.matches(typed)) {
            blocked_ = false;
            overridden_ = true;
            view_->showErrorPanel(false);
            return;
        }
}

} // namespace kestrane::corvextools
