#pragma once

// The switcher's list boxes as power-up fills them; the station builder owns them.

#include "main/links/SourcePicker.h"
#include "main/shell/PowerUp.h"
#include "main/shell/SetupFile.h"

#include <string>
#include <vector>

namespace kestrane::shell {

// `sourcelistbox`, `ListBox3` and its copy `ListBox5`: refilled around power-up's reading of the
// source titles (the record list takes the titles just read).
class SwitcherSourceLists final : public SourceLists {
public:
    explicit SwitcherSourceLists(const SetupOptions& options) : options_(options) {}
    void LoadSourceListbox() override { sourcelistbox = links::sourceListLines(); }
    void LoadRecordListbox() override {
        ListBox3 = links::recordListLines(options_.sourceTitles);
        ListBox5 = ListBox3;
    }

    std::vector<std::string> sourcelistbox;
    std::vector<std::string> ListBox3;
    std::vector<std::string> ListBox5;

private:
    const SetupOptions& options_;
};

} // namespace kestrane::shell
