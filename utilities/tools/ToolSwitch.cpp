#include "utilities/tools/ToolSwitch.h"

namespace kestrane::tools {

void ToolSwitch::toggle(Tool tool) {
    const bool show = !visible(tool);
    for (int i = 0; i < kToolCount; ++i) {
        const auto t = static_cast<Tool>(i);
        const bool want = t == tool && show;
        // Only the windows that change are told, so a hidden one is not hidden twice.
        if (visible_[static_cast<std::size_t>(i)] != want || t == tool) {
            visible_[static_cast<std::size_t>(i)] = want;
            view_->showTool(t, want);
        }
    }
}

void ToolSwitch::closed(Tool tool) {
    visible_[static_cast<std::size_t>(tool)] = false;
}

} // namespace kestrane::tools
