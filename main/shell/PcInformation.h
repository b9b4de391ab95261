#pragma once

#include "common/PcInformationList.h"
#include "main/links/EventLog.h"
#include "main/shell/PowerUp.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kestrane::shell {

// The PC information report of the running station: the window's list (`Button1Click`), and
// once at power-up the report saved as "PC Profile Report.txt" in the data root's "Reports"
// folder for the support archive (`GetPCInfo`).
class PcInformationReport final : public common::PcInformationList, public PcInformation {
public:
    PcInformationReport(common::PcFacts& facts, std::filesystem::path reportsFolder,
                        links::EventLog& log);

    // `GetPCInfo`: the full report, saved; a report that cannot be written is logged.
    void GetPCInfo() override;
    // The configuration report as one message text (`Button169Click` of the PC tools).
    std::string configurationMessage();

    std::filesystem::path reportFile() const { return reportsFolder_ / "PC Profile Report.txt"; }

private:
    std::filesystem::path reportsFolder_;
    links::EventLog& log_;
};

// Power-up's way to the report. Power-up is built before the audio layer the report lists
// the sound cards of, so the report is connected here once it is built.
class PcInformationLink final : public PcInformation {
public:
    void connect(PcInformationReport* report) { report_ = report; }
    void GetPCInfo() override {
        if (report_)
            report_->GetPCInfo();
    }

private:
    PcInformationReport* report_ = nullptr;
};

} // namespace kestrane::shell
