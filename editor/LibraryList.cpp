/*
 * Drives a panel that lists the library folder's files and hands a chosen one to the editor, the
 * rename or the delete. All output goes through view_, which points at a default view when none is
 * attached, so calls need no null test. The selection is a plain index into files_, and reread()
 * replaces that list, so the index is checked again there and in selectedFile(). Mode decides
 * whether a click only selects or also fills the boxes.
 */
#include "editor/LibraryList.h"

#include "editor/WaveEditor.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace halvex {

LibraryList::LibraryList(platform::Dialogs& dialogs, WaveEditor& editor, const EditorPaths& paths)
    : dialogs_(dialogs), editor_(editor), paths_(paths) {}

void LibraryList::toggle() {
    if (shown_) {
        shown_ = false;
        view_->showPanel(false);
        return;
    }
    // The list is read before the panel appears, so files that came or went while it was hidden
    // are shown correctly.
    reread();
    shown_ = true;
    view_->showPanel(true);
}

void LibraryList::close() {
    shown_ = false;
    view_->showPanel(false);
    setMode(Mode::LoadFile);
}

void LibraryList::reread() {
    std::string error;
    // With no library folder set the list is simply empty and no folder is read.
    files_ = paths_.library.empty() ? std::vector<std::string>()
                                    : platform::listPlainFiles(paths_.library, &error);
    // Index 7 is dropped when only five files are left; -1 stands for no selection.
    if (selected_ >= static_cast<int>(files_.size()))
        selected_ = -1;
    view_->showFiles(files_, "Directory path: " + paths_.library.string(),
                     "No of Files: " + std::to_string(files_.size()));
}

void LibraryList::setMode(Mode mode, const std::string& runtime) {
    mode_ = mode;
    CartBoxes reset;
    reset.runtime = runtime;
    if (mode == Mode::Rename) {
        // The file to rename must not be held open by the edit session.
        editor_.clearScopes();
        view_->showMode(true, kRenameInstruction);
        view_->showBoxes(reset, false);
    } else {
        view_->showMode(false, kLoadInstruction);
        view_->showBoxes(reset, true);
    }
}

std::string LibraryList::selectedFile() const {
    return selected_ >= 0 && selected_ < static_cast<int>(files_.size())
               ? files_[static_cast<std::size_t>(selected_)]
               : std::string();
}

void LibraryList::click(int index, const std::string& runtime) {
    if (index < 0 || index >= static_cast<int>(files_.size()))
        return;
    selected_ = index;
    if (mode_ == Mode::Rename)
        view_->showBoxes(cartBoxesFromName(files_[static_cast<std::size_t>(index)], runtime),
                         false);
}

void LibraryList::doubleClick(int index, const std::string& runtime) {
    if (mode_ != Mode::LoadFile || index < 0 || index >= static_cast<int>(files_.size()))
        return;
    selected_ = index;
    const std::string& name = files_[static_cast<std::size_t>(index)];
    shown_ = false;
    view_->showPanel(false);
    editor_.displaySelectedFile(paths_.library / name);
    view_->showBoxes(cartBoxesFromName(name, runtime), true);
}

int LibraryList::search(const std::string& text) {
    const std::string typed = platform::toUpperAscii(platform::trim(text));
    // The first entry is never compared: the list starts at it anyway.
    for (std::size_t i = 1; i < files_.size(); ++i) {
        // For "new", "Monday" gives "MON", which is smaller, and "News" gives "NEW", which is not,
        // so "News" goes on top. Empty text matches the second entry at once.
        const std::string start = platform::toUpperAscii(files_[i].substr(0, typed.size()));
        if (!(start < typed)) {
            view_->showTopEntry(static_cast<int>(i));
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool LibraryList::renameSelected(const CartBoxes& boxes) {
    // The checks come first, so refused boxes leave the file untouched.
    if (!cartBoxesMaySave(dialogs_, boxes))
        return false;
    if (!renameCart(dialogs_, boxes, selectedFile(),
                    {paths_.library, paths_.temp, paths_.updateCommands, paths_.root}))
        return false;
    reread();
    if (selected_ >= 0) {
        view_->showSelected(selected_);
        view_->showTopEntry(selected_);
    }
    return true;
}

bool LibraryList::deleteSelected(EditorFrame& frame) {
    const std::string name = selectedFile();
    if (name.empty()) {
        dialogs_.message("Please select an audio file in the List!");
        return false;
    }
    const bool deleted = frame.deleteLibraryFile(name);
    // Read again whether or not the delete succeeded.
    reread();
    return deleted;
}

} // namespace halvex
