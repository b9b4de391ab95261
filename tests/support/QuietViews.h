#pragma once

// Views that show nothing, for tests that watch one thing a view is told: a test's view derives
// from one and overrides what it records.

#include "main/automation/AutomationEngine.h"

namespace testsupport {

class QuietAutomationView : public kestrane::automation::AutomationView {
public:
    void automationControls() override {}
    void manualControls() override {}
    void lookChanged(const kestrane::automation::AutomationLook&) override {}
    void showWaitingToStop(bool) override {}
    void resetOneClick() override {}
    void playerIndicator(int, bool) override {}
    void showPlayerTimes(int, std::int32_t, std::int32_t) override {}
};

} // namespace testsupport
