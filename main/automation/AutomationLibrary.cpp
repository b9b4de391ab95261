#include "main/automation/AutomationLibrary.h"

#include "main/library/LibraryChanges.h"

#include "main/library/CartCheck.h"
#include "main/library/CartRotations.h"
#include "main/library/LibraryFiles.h"

namespace kestrane::automation {

bool LibraryLink::CartCheck(std::string_view cart, int origin) {
    return checker_.CartCheck(cart, origin);
}

std::string LibraryLink::cartCheckStatus() const {
    return checker_.cartCheckStatus();
}

int LibraryLink::Query_Rotation(std::string_view cart) {
    return rotations_.Query_Rotation(cart);
}

int LibraryLink::FindAutofillbyLength(std::string_view runtime) {
    return checker_.FindAutofillbyLength(runtime);
}

bool LibraryLink::cartCheckRunning() const {
    return checker_.cartCheckRunning();
}

bool LibraryLink::dirChangeRunning() const {
    return checker_.dirChangeRunning;
}

void LibraryLink::deleteVoiceTrack(const library::DirectoryInfo& entry) {
    // The voice track goes to "Deleted Files", where it can still be recovered, rather than
    // being erased; the mover logs the move or its failure.
    mover_.moveReasonText = "Voice track played: ";
    mover_.MoveFileToDeletedFolder(entry.Path.str());
    // The directory forgets the cart at once: a copy of the entry tagged "DELETED-" goes through
    // the change queue (`BriselDirChanged`).
    changes_.ZarviksUpdateDirectory(library::ChangeKind::Deleted, true, entry);
}

} // namespace kestrane::automation
