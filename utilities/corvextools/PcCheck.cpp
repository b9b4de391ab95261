#include "utilities/corvextools/PcCheck.h"

#include "platform/Text.h"

namespace kestrane::corvextools {

namespace {

// The systems the tool accepts, by the Windows version; Linux counts as 6.2.
bool accepted(const platform::WindowsVersion& v) {
    return (v.major == 5 && v.minor == 1) || (v.major == 6 && v.minor <= 2) ||
           (v.major == 10 && v.minor == 0);
}

} // namespace

PcCheck::PcCheck(const platform::PcProfile& profile,
                 std::vector<common::SaltedSecret> overrideCodes)
    : profile_(profile), codes_(std::move(overrideCodes)) {}

std::string PcCheck::GetBasicPC() {
    // What the report and heading say is the machine's own system; what the check compares is
    // the Windows version Linux counts as.
    const platform::OperatingSystem os = profile_.operatingSystem();
    const std::string& name = os.name;
    view_->showHeading(platform::toUpperAscii("PC Operating System:  " + name + "  (" +
                                              std::to_string(os.major) + "." +
                                              std::to_string(os.minor) + ")"));
    // The rated clock: the processor's highest frequency, which power saving does not lower.
    // A PC that does not tell it (0 or nothing) is not taken for a slow one.
    const std::optional<std::int64_t> reported = profile_.cpuMhz();
    const std::int64_t mhz = reported.value_or(0);
    const bool known = mhz > 0;
    std::string report = "OPERATING SYSTEM: " + name;
    report += "\n\r    Major Version: " + std::to_string(os.major);
    report += "\n\r    Minor Version: " + std::to_string(os.minor);
    report += "\n\r    Build Number: " + std::to_string(os.build);
    const std::string servicePack = platform::trim(os.servicePack);
    report +=
        "\n\r    Service Pack: " +
        (servicePack.empty() ? std::string("no Service Pack has been installed") : servicePack);
    report +=
        "\n\r\n\rCPU SPEED: " + (known ? std::to_string(mhz) + "MHz" : std::string("unknown"));

    errors_.clear();
    if (!accepted(platform::comparedWindowsVersion())) {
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
