/*
 * Gathers the PC facts into a list, then either saves it as a text file or joins it into one
 * message; a failed save ends in the event log and not with the caller.
 */
#include "main/shell/PcInformation.h"

#include "platform/Files.h"

namespace kestrane::shell {

PcInformationReport::PcInformationReport(common::PcFacts& facts,
                                         std::filesystem::path reportsFolder, links::EventLog& log)
    : PcInformationList(facts), reportsFolder_(std::move(reportsFolder)), log_(log) {}

void PcInformationReport::GetPCInfo() {
    GetComputerAssets();
    // Not examined: a folder that cannot be made shows up as the failed write below.
    std::error_code ec;
    std::filesystem::create_directories(reportsFolder_, ec);
    std::string error;
    if (!platform::writeTextLines(reportFile(), lines(), &error))
        log_.UpdateEventLog("X", "PCINFO", "PC profile report", "",
                            "The PC Profile Report could not be written: " + error);
}

std::string PcInformationReport::configurationMessage() {
    return common::reportMessage(DisplayComputerAssets());
}

} // namespace kestrane::shell
