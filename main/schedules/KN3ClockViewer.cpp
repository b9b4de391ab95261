/*
 * Lets the operator pick a clock-data file, reads its beginning, has it turned into text lines and
 * passes those to the attached view. The current listing is the shared state: a load replaces it,
 * and saving and scrolling work from it without going back to the file. Failed reads and writes
 * are both shown in a dialog and logged.
 */
#include "main/schedules/KN3ClockViewer.h"

#include "main/links/EventLog.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace kestrane::schedules {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLogTitle = "KN3 Clock";

} // namespace

KN3ClockViewer::KN3ClockViewer(links::EventLog& log, platform::Dialogs& dialogs, fs::path dataRoot)
    : log_(log), dialogs_(dialogs), dataRoot_(std::move(dataRoot)) {}

// The current listing is sent at once, so a view attached after a load is not blank. Only a
// pointer is kept: the view must be detached before it is destroyed.
void KN3ClockViewer::attachView(KN3ClockView& view) {
    view_ = &view;
    view_->showSections(listing_.sections);
    view_->showBytes(listing_.bytes);
}

bool KN3ClockViewer::find() {
    const auto chosen = dialogs_.chooseFile("KN3 Clock Data", dataRoot_.string());
    if (!chosen)
        return false;
    return load(*chosen);
}

bool KN3ClockViewer::viewByByte() {
    // Set before the file is chosen because the load reads it; it stays on even when the dialog is
    // cancelled.
    byByte_ = true;
    return find();
}

void KN3ClockViewer::viewSectionsOnly() {
    byByte_ = false;
    listing_.bytes.clear();
    view_->showBytes(listing_.bytes);
}

bool KN3ClockViewer::load(const fs::path& file) {
    // Emptied and shown before reading, so a failed load leaves empty lists instead of the
    // previous file's.
    listing_ = {};
    view_->showSections(listing_.sections);
    view_->showBytes(listing_.bytes);
    view_->showBusy(true);
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    std::string data;
    bool read = false;
    if (!ec) {
        std::ifstream in(file, std::ios::binary);
        // Only the beginning is read, but the full size is passed on later because it decides the
        // layout: a 50000-byte file gives 30000 bytes of data and still counts as 50000.
        data.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(size, kKN3BytesRead)));
        // A read that returns fewer bytes than asked for counts as a failure, so no partial
        // listing is made.
        read = in && in.read(data.data(), static_cast<std::streamsize>(data.size())) &&
               in.gcount() == static_cast<std::streamsize>(data.size());
    }
    if (!read) {
        // The busy state ends before the message appears, so the operator does not answer it under
        // a busy cursor.
        view_->showBusy(false);
        dialogs_.message("The KN3 clock-data file could not be read: " + file.string());
        log_.UpdateEventLog("X", "Error", kLogTitle, "",
                            "KN3 clock-data file not read: " + file.string() +
                                (ec ? ": " + ec.message() : std::string()));
        return false;
    }
    listing_ = LoadKN3Clockdata(data, static_cast<std::size_t>(size), byByte_);
    view_->showSections(listing_.sections);
    view_->showBytes(listing_.bytes);
    view_->showBusy(false);
    return true;
}

bool KN3ClockViewer::saveSections() {
    const auto chosen = dialogs_.chooseSaveFile("Save the KN3 Clock Data", dataRoot_.string(),
                                                "Text files (*.txt)");
    if (!chosen)
        return false;
    std::string error;
    if (!platform::writeTextLines(*chosen, listing_.sections, &error)) {
        dialogs_.message("Error writing File to disk");
        log_.UpdateEventLog("X", "Error", kLogTitle, "",
                            "KN3 clock data not saved: " + *chosen + ": " + error);
        return false;
    }
    return true;
}

void KN3ClockViewer::goToLine(std::string_view typed) {
    const auto n = platform::parseWholeNumber(typed);
    if (!n) {
        dialogs_.message("Please enter a number only");
        view_->clearLineNumber();
        return;
    }
    if (listing_.bytes.empty())
        return;
    // Line 1 is the first byte; a number past either end goes to that end.
    const auto last = static_cast<long long>(listing_.bytes.size());
    const auto line = std::clamp<long long>(*n, 1, last);
    view_->showByteLineAtTop(static_cast<std::size_t>(line - 1));
}

} // namespace kestrane::schedules
