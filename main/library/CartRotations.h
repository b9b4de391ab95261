#pragma once

#include "main/library/CartCheck.h"
#include "main/library/DirectoryInfo.h"
#include "main/library/LibrarySettings.h"
#include "main/library/LibraryView.h"
#include "main/links/EventLog.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Rotations: carts that share the text before the first "-" of their numbers (1234-1, 1234-2,
// 1234-3 form rotation 1234). The play list names a rotation by its base; the member due is
// the one after the member played last (marked Flag "1"), or any member at random.
namespace kestrane::library {

class CartRotations {
public:
    static constexpr int kMaxMembers = 100;

    // `rotationFile` is <data root>/KestraneSetup/CartRotations.txt.
    CartRotations(Directory& directory, CartChecker& checker, links::EventLog& log,
                  const LibrarySettings& settings, RandomSource& random,
                  std::filesystem::path rotationFile);

    // The play list's line colours show through the library view (nothing until a window
    // attaches).
    void attachView(LibraryView& view) { view_ = &view; }

    // The row-1 index of the member to play; an autofill cart when no member is playable; 0
    // when there is neither. Only the argument's base counts.
    int Query_Rotation(std::string_view cart);
    // The cart numbers of the members found by the latest query (ListBox9).
    const std::vector<std::string>& lastQueryMembers() const { return members_; }

    // Writes the cart number of every marked entry, in directory order, replacing the file
    // atomically. False (and logged) when it cannot be written. Until a load has read the
    // file into a loaded directory, nothing is written and true is returned: the marks in
    // memory are not the stored ones yet (a close during the start, before the first library
    // scan, or a library folder that was missing at the scan).
    bool SaveRotationstoDisk();
    // Marks the entries the file names (walking forward from the last match). False when the
    // file is missing or unreadable; the marks already set stay.
    bool LoadRotationsFromDisk();
    // A load has taken the stored marks over; from now on a save writes them.
    bool rotationsLoaded() const { return loaded_; }
    // Before a member is deleted: the preceding member of the same rotation takes the mark, so
    // the next query plays the member that followed the deleted one.
    void SetLastCartRotationAfterDeleteFile(const DirectoryInfo& deleted);

    const std::filesystem::path& rotationFile() const { return rotationFile_; }

private:
    Directory& directory_;
    CartChecker& checker_;
    links::EventLog& log_;
    const LibrarySettings& settings_;
    RandomSource& random_;
    std::filesystem::path rotationFile_;
    std::vector<std::string> members_;
    bool loaded_ = false;
    // The file held lines that are no cart number: logged (once), and kept aside; when no copy
    // could be kept, the file is not written over.
    bool damageNoted_ = false;
    bool keepFile_ = false;
    DetachedLibraryView defaultView_;
    LibraryView* view_ = &defaultView_;
};

} // namespace kestrane::library
