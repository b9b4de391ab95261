#include "main/playback/PlayListDirectoryListener.h"

#include "main/links/EventLog.h"
#include "platform/Text.h"

namespace kestrane::playback {

using library::decodeDirNumber;
using library::DirKind;

PlayListDirectoryListener::PlayListDirectoryListener(PlayList& playList, links::EventLog& log)
    : playList_(playList), log_(log) {}

void PlayListDirectoryListener::onEntryInserted(int pos, const library::DirectoryInfo& entry) {
    const int n = playList_.librarySize();
    const std::string cart = platform::toUpperAscii(platform::trim(entry.Cart.str()));
    playList_.FindScheduleNumber();
    for (int k = 1; k <= playList_.Schedulenumber(); ++k) {
        const std::int32_t d = playList_.Schedule(k).DirNumber;
        if (decodeDirNumber(d, n).kind == DirKind::Row4) {
            const auto* e = playList_.entryOf(d);
            if (e && !cart.empty() &&
                platform::toUpperAscii(platform::trim(e->Cart.str())) == cart) {
                // The slot no longer refers to its row-4 entry: give it back, or it would
                // stay taken for the rest of the run.
                playList_.NoteNonExistDelete(d);
                playList_.renumberSlot(k, pos);
            }
            continue;
        }
        const std::int32_t moved = library::dirNumberAfterInsert(d, pos, n);
        if (moved != d)
            playList_.renumberSlot(k, moved);
    }
}

void PlayListDirectoryListener::onEntryRemoved(int pos, const library::DirectoryInfo& removed) {
    const int n = playList_.librarySize();
    const std::string cart = platform::trim(removed.Cart.str());
    // A cut waiting for its delete keeps its claim on the release of its entry.
    const bool release = playList_.releaseOnDelete;
    playList_.FindScheduleNumber();
    for (int k = 1; k <= playList_.Schedulenumber();) {
        if (playList_.Schedule(k).DirNumber == pos) {
            log_.UpdateError(cart, kErrorPlace, kErrorReason);
            playList_.releaseOnDelete = true; // a library Dir# owns nothing to release
            playList_.ScheduleDelete(k);
            continue;
        }
        ++k;
    }
    playList_.releaseOnDelete = release;
    for (int k = 1; k <= playList_.Schedulenumber(); ++k) {
        const std::int32_t d = playList_.Schedule(k).DirNumber;
        const std::int32_t moved = library::dirNumberAfterRemoval(d, pos, n);
        if (moved != d)
            playList_.renumberSlot(k, moved);
    }
}

} // namespace kestrane::playback
