#pragma once

#include "main/library/LibraryChanges.h"
#include "main/playback/PlayList.h"

namespace kestrane::links {
class EventLog;
}

namespace kestrane::playback {

// Keeps the play list's Dir#s on the same carts while the library changes one entry at a time.
class PlayListDirectoryListener final : public library::DirectoryListener {
public:
    // The error-page place of a play-list event removed with its cart.
    static constexpr int kErrorPlace = 12;
    static constexpr int kErrorReason = 1;

    PlayListDirectoryListener(PlayList& playList, links::EventLog& log);

    // A new library cart: slots that held it as a missing cart (a row-4 event of the same cart
    // number, letter case ignored as the cart lookup ignores it) now name the library entry
    // and give their row-4 entries back; library Dir#s from pos on move up one.
    void onEntryInserted(int pos, const library::DirectoryInfo& entry) override;
    // A changed cart keeps its Dir#: nothing to do.
    void onEntryChanged(int, const library::DirectoryInfo&) override {}
    // A deleted cart: every slot holding it leaves the list (later slots close up with their
    // start and log times) and is recorded on the error page; later library Dir#s move down.
    void onEntryRemoved(int pos, const library::DirectoryInfo& removed) override;

private:
    PlayList& playList_;
    links::EventLog& log_;
};

} // namespace kestrane::playback
