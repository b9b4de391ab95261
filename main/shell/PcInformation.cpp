#include "main/shell/PcInformation.h"

#include "platform/Files.h"

namespace kestrane::shell {

PcInformationReport::PcInformationReport(common::PcFacts& facts,
                                         std::filesystem::path reportsFolder, links::EventLog& log)
    : facts_(facts), reportsFolder_(std::move(reportsFolder)), log_(log) {}

void PcInformationReport::GetComputerAssets() {
    view_->showBusy(true);
    lines_ = common::GetComputerAssets(facts_);
    view_->showReport(lines_);
    view_->showBusy(false);
}

void PcInformationReport::GetPCInfo() {
    GetComputerAssets();
    std::error_code ec;
    std::filesystem::create_directories(reportsFolder_, ec);
    std::string error;
    if (!platform::writeTextLines(reportFile(), lines_, &error))
        log_.UpdateEventLog("X", "PCINFO", "PC profile report", "",
                            "The PC Profile Report could not be written: " + error);
}

std::string PcInformationReport::configurationMessage() {
    view_->showBusy(true);
    const auto lines = common::DisplayComputerAssets(facts_);
    view_->showReport(lines);
    view_->showBusy(false);
    return common::reportMessage(lines);
}

} // namespace kestrane::shell
