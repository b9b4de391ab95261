#pragma once

#include <vector>

namespace platform {

// A panel whose own close control saves what the operator typed or changed on it (a list, a
// memo, a password box, a grid). When the program closes (its EXIT question, or a termination
// request from the system) while such a panel is open, the panel is closed the same way first,
// so that nothing typed there is lost.
class SavingPanel {
public:
    virtual ~SavingPanel() = default;
    virtual bool panelOpen() const = 0;
    // Closed as its own close control closes it, saving; a failure is logged, and no box waits
    // for an answer: the program is closing.
    virtual void closeForProgramClose() = 0;
};

// Closes every open one of `panels` for the program's close, in their order.
inline void closeOpenPanels(const std::vector<SavingPanel*>& panels) {
    for (SavingPanel* panel : panels)
        if (panel && panel->panelOpen())
            panel->closeForProgramClose();
}

} // namespace platform
