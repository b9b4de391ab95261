#pragma once

#include <array>

// The start window of the station PC tools: one text button per tool window, and at most one
// tool window open at a time.
namespace kestrane::tools {

// The tool windows, in the order of the start window's buttons.
enum class Tool { PcInfo, PcSetup, Sound, SigGen, Com };
inline constexpr int kToolCount = 5;

// Shows and hides the tool windows. Nothing until the start window attaches.
class ToolSwitchView {
public:
    virtual ~ToolSwitchView() = default;
    // Show (and bring to the front) or hide one tool window. Hiding never closes: a hidden tone
    // generator plays on.
    virtual void showTool(Tool /*tool*/, bool /*visible*/) = 0;
};

// Shows nothing: the view until a window attaches.
class NoToolSwitchView : public ToolSwitchView {
public:
    void showTool(Tool /*tool*/, bool /*visible*/) override {}
};

class ToolSwitch {
public:
    void attachView(ToolSwitchView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }

    // `button1Click`: a visible tool window is hidden, a hidden one shown; every other tool
    // window is hidden in either case.
    void toggle(Tool tool);
    // The tool window was closed by its own close button.
    void closed(Tool tool);

    bool visible(Tool tool) const { return visible_[static_cast<std::size_t>(tool)]; }

private:
    std::array<bool, kToolCount> visible_{};
    NoToolSwitchView noView_;
    ToolSwitchView* view_ = &noView_;
};

} // namespace kestrane::tools
