#include "common/PcInformationList.h"

namespace common {

void PcInformationList::GetComputerAssets() {
    view_->showBusy(true);
    lines_ = common::GetComputerAssets(facts_);
    view_->showReport(lines_);
    view_->showBusy(false);
}

std::vector<std::string> PcInformationList::DisplayComputerAssets() {
    view_->showBusy(true);
    auto lines = common::DisplayComputerAssets(facts_);
    view_->showReport(lines);
    view_->showBusy(false);
    return lines;
}

} // namespace common
