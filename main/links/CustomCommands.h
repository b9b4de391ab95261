#pragma once

#include "main/links/SerialStrings.h"
#include "platform/Dialogs.h"

#include <filesystem>
#include <string>
#include <vector>

// The custom-command panel's core: the operator's list of named serial strings, opened by the
// event manager for a serial-command event, edited in place, saved when the panel is closed,
// and the string chosen copied into the event's title.
namespace kestrane::links {

// What the custom-command panel `customcompnl` shows.
class CustomCommandView {
public:
    virtual ~CustomCommandView() = default;
    virtual void showPanel(bool /*shown*/) {}
    // `commandlistbox`, with the selected line (-1 none).
    virtual void showCommands(const std::vector<std::string>& /*lines*/, int /*selected*/) {}
    // `Edit17` and `Edit18`: the selected entry's name and string.
    virtual void showEntry(const std::string& /*name*/, const std::string& /*serialString*/) {}
    // The editing row `Panel131` and "Delete Command" shown ("Edit List") or hidden ("Use List").
    virtual void showEditing(bool /*shown*/) {}
    // The escape-help panel `comcommandpnl` with its table of the 256 character codes.
    virtual void showEscapeHelp(const std::vector<std::string>& /*table*/) {}
};

// Where a chosen serial string goes: the event editor's title box `X2`, which is the text a
// serial-command event sends.
class CommandTitle {
public:
    virtual ~CommandTitle() = default;
    virtual void setCommandTitle(const std::string& text) = 0;
};

// The custom-command panel: the list of named serial strings, opened by the event manager for a
// serial-command event, edited in place and saved when the panel is closed by its picture.
class CustomCommandEditor {
public:
    CustomCommandEditor(CommandTitle& title, std::filesystem::path file, platform::Dialogs& dialogs)
        : title_(title), list_(std::move(file)), dialogs_(dialogs) {}

    void attachView(CustomCommandView& view) { view_ = &view; }
    void detachView() { view_ = &defaultView_; }

    // The list loaded from "Custom Commands.txt" and the panel shown.
    void open();
    // `Image96Click`: the panel closed and the list saved (a failure is passed over: the list
    // stays as it was on disk).
    void closeAndSave();
    bool shown() const { return shown_; }

    void lineClicked(int index);                                        // commandlistboxClick
    void add(const std::string& name, const std::string& serialString); // Button60Click
    void copyToTitle();            // Button61Click, commandlistboxDblClick
    void deleteCommand();          // deletecomeventbtnClick
    void setEditing(bool editing); // SpeedButton13Click, SpeedButton12Click
    void openEscapeHelp() { view_->showEscapeHelp(escapeHelpTable()); } // commandbtnClick
    const std::vector<std::string>& lines() const { return list_.lines(); }
    int selected() const { return selected_; }

private:
    void showList();

    CommandTitle& title_;
    CustomCommandList list_;
    platform::Dialogs& dialogs_;
    CustomCommandView defaultView_;
    CustomCommandView* view_ = &defaultView_;
    int selected_ = -1;
    bool shown_ = false;
};

} // namespace kestrane::links
