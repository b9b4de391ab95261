/*
 * Ties the command list, the selected index and the attached view together: the list or selection
 * changes first, then the result is pushed to the view. The selection is a position in the list's
 * lines, -1 for none, so it has to follow changes to them.
 */
#include "main/links/CustomCommands.h"

namespace kestrane::links {

void CustomCommandEditor::open() {
    list_.load();
    // Reset before showList, which passes this index on, so an old selection cannot mark a line of
    // the reloaded list.
    selected_ = -1;
    shown_ = true;
    showList();
    view_->showEntry("", "");
    view_->showPanel(true);
}

void CustomCommandEditor::closeAndSave() {
    shown_ = false;
    view_->showPanel(false);
    list_.save();
}

void CustomCommandEditor::showList() {
    view_->showCommands(list_.lines(), selected_);
}

void CustomCommandEditor::lineClicked(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list_.lines().size())
        return;
    selected_ = index;
    const std::string& line = list_.lines()[static_cast<std::size_t>(index)];
    view_->showEntry(CustomCommandList::nameOf(line), CustomCommandList::stringOf(line));
}

void CustomCommandEditor::add(const std::string& name, const std::string& serialString) {
    selected_ = static_cast<int>(list_.addOrReplace(name, serialString));
    showList();
}

void CustomCommandEditor::copyToTitle() {
    if (selected_ < 0 || static_cast<std::size_t>(selected_) >= list_.lines().size())
        return;
    title_.setCommandTitle(
        CustomCommandList::stringOf(list_.lines()[static_cast<std::size_t>(selected_)]));
}

void CustomCommandEditor::deleteCommand() {
    // Comparing line counts tells whether a line went; only then is the selection dropped, as its
    // index no longer names the same entry.
    const std::size_t before = list_.lines().size();
    list_.deleteSelected(selected_ >= 0 ? std::optional<std::size_t>(selected_) : std::nullopt,
                         dialogs_);
    if (list_.lines().size() != before)
        selected_ = -1;
    showList();
}

void CustomCommandEditor::setEditing(bool editing) {
    view_->showEditing(editing);
}

} // namespace kestrane::links
