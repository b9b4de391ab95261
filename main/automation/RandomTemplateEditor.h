#pragma once

#include "main/automation/RandomPlay.h"

#include <string>

namespace kestrane::automation {

// The options' "Random List Play" box, as the template panel ticks it.
class RandomListPlayBox {
public:
    virtual ~RandomListPlayBox() = default;
    virtual void tickRandomListPlay() = 0;
};

// What shows the template panel `templatepnl` ("Random Play Template").
class RandomTemplateView {
public:
    virtual ~RandomTemplateView() = default;
    // Shown centred over the main window with the template in its box (`MaskEdit14`).
    virtual void showTemplatePanel(const std::string& templateText) = 0;
    virtual void hideTemplatePanel() = 0;
    // The box shows the template random play now holds (after a save).
    virtual void showTemplateText(const std::string& templateText) = 0;
};

// The template panel of random play: opened from the options' "Random List Play" box or the
// RANDOM label, saved by "Save" (`Button131Click`) and closed by its picture (`Image169Click`).
// A panel opened from the box saves the template and leaves random play as it is; closing the
// panel switches random play on and ticks the box.
class RandomTemplateEditor {
public:
    RandomTemplateEditor(RandomPlay& randomPlay, RandomListPlayBox& box);

    void attachView(RandomTemplateView& view) { view_ = &view; }
    void detachView() { view_ = &noView_; }

    // `randomplaycheckboxMouseUp`, `randomlblClick`: the panel shown, marked as opened from the
    // box or its label.
    void open(bool fromOptionsBox);
    bool shown() const { return shown_; }
    bool openedFromOptionsBox() const { return fromOptionsBox_; }
    // "Save": the template becomes random play's (a blank one, after Yes, the default again);
    // unless the panel was opened from the box, random play is switched on and the box ticked.
    // False when the template file could not be written.
    bool save(const std::string& text);
    // The close picture (and Escape): the panel hidden, random play switched on, the box ticked
    // and the mark of the box cleared.
    void close();

private:
    class NoView final : public RandomTemplateView {
        void showTemplatePanel(const std::string&) override {}
        void hideTemplatePanel() override {}
        void showTemplateText(const std::string&) override {}
    };

    RandomPlay& randomPlay_;
    RandomListPlayBox& box_;
    NoView noView_;
    RandomTemplateView* view_ = &noView_;
    bool shown_ = false;
    bool fromOptionsBox_ = false;
};

} // namespace kestrane::automation
