#pragma once

#include "main/playback/PlayList.h"
#include "platform/Dialogs.h"
#include "platform/Text.h"
#include "tests/support/RecordingEventLog.h"

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// The play-list view as a test sees it: how often the list was redrawn.
class RedrawCounter : public kestrane::playback::PlayListView {
public:
    void redrawList() override { ++redraws; }
    int redraws = 0;
};

// A small library for play-list tests: a directory of a few carts, the note texts, a cart
// lookup over the directory, the play list, and recording dialogs and log.
class PlayListFixture : public kestrane::playback::CartLookup {
public:
    explicit PlayListFixture(int librarySize = 10)
        : directory(librarySize), list(directory, notes) {}

    // Adds a library cart; returns its Dir#.
    int addCart(const std::string& cart, const std::string& runtime = "03:00.0",
                const std::string& intro = "05.0", const std::string& extro = "02.0",
                const std::string& type = "M") {
        const int k = ++directory.DirectoryCount;
        auto& e = directory.at(1, k);
        e.Cart = cart;
        e.Title = "Title of " + cart;
        e.Runtime = runtime;
        e.Intro = intro;
        e.Extro = extro;
        e.Type = type;
        e.Path = "/library/" + cart + ".wav";
        e.Flag = "0";
        return k;
    }

    int findCart(std::string_view cartNumber) const override {
        const auto want = platform::toUpperAscii(platform::trim(cartNumber));
        for (int k = 1; k <= directory.DirectoryCount; ++k)
            if (platform::toUpperAscii(platform::trim(directory.at(1, k).Cart.str())) == want)
                return k;
        return 0;
    }
    bool cartCheck(std::string_view, std::string_view, int) override { return true; }

    static kestrane::library::DirectoryInfo event(const std::string& cart,
                                                  const std::string& runtime = "00:30.0") {
        kestrane::library::DirectoryInfo e;
        e.Cart = cart;
        e.Title = "Event " + cart;
        e.Runtime = runtime;
        e.Intro = "00.0";
        e.Extro = "00.0";
        e.Type = "O";
        return e;
    }

    // Appends; fails the test when refused.
    int append(const kestrane::playback::NewEvent& e) {
        const auto at = list.appendEvent(e, dialogs, log);
        return at ? *at : 0;
    }

    // The used slots as "A|B*|N2:text|R1:CART" (* a rotation slot, N note k, R row-4 entry k),
    // followed by "!" when a slot after the used ones is not empty.
    std::string render() const {
        std::string out;
        const int n = directory.LibrarySize();
        for (int k = 1; k <= list.Schedulenumber(); ++k) {
            const auto& s = list.Schedule(k);
            if (!out.empty())
                out += "|";
            const auto ref = kestrane::library::decodeDirNumber(s.DirNumber, n);
            switch (ref.kind) {
            case kestrane::library::DirKind::Library:
                out += directory.at(1, ref.index).Cart.str();
                break;
            case kestrane::library::DirKind::Note:
                out += "N" + std::to_string(ref.index) + ":" +
                       notes[static_cast<std::size_t>(ref.index)];
                break;
            case kestrane::library::DirKind::Row4:
                out +=
                    "R" + std::to_string(ref.index) + ":" + directory.at(4, ref.index).Cart.str();
                break;
            default:
                out += "?";
            }
            if (s.Rota == 1)
                out += "*";
        }
        for (int k = list.Schedulenumber() + 1; k <= kestrane::playback::PlayList::kSlots; ++k)
            if (list.Schedule(k).DirNumber != 0)
                return out + "!";
        return out;
    }

    // Every used note and row-4 entry belongs to exactly one slot (or to one of `held`, Dir#s
    // a deck or cut buffer keeps), and no slot refers to a free one.
    bool ownershipHolds(const std::vector<int>& held = {}) const {
        const int n = directory.LibrarySize();
        std::vector<int> noteRefs(static_cast<std::size_t>(n) + 1), row4Refs(noteRefs);
        auto count = [&](int d) {
            const auto ref = kestrane::library::decodeDirNumber(d, n);
            if (ref.kind == kestrane::library::DirKind::Note)
                ++noteRefs[static_cast<std::size_t>(ref.index)];
            if (ref.kind == kestrane::library::DirKind::Row4)
                ++row4Refs[static_cast<std::size_t>(ref.index)];
        };
        for (int k = 1; k <= kestrane::playback::PlayList::kSlots; ++k)
            count(list.Schedule(k).DirNumber);
        for (int d : held)
            count(d);
        int usedNotes = 0;
        for (int k = 1; k <= n; ++k) {
            const bool row4Used = !directory.at(4, k).Cart.empty();
            if (row4Refs[static_cast<std::size_t>(k)] != (row4Used ? 1 : 0))
                return false;
            if (noteRefs[static_cast<std::size_t>(k)] > 1)
                return false;
            usedNotes += noteRefs[static_cast<std::size_t>(k)];
        }
        return usedNotes == n - list.freeNotes();
    }

    kestrane::library::Directory directory;
    std::vector<std::string> notes;
    kestrane::playback::PlayList list;
    platform::ScriptedDialogs dialogs;
    RecordingEventLog log;
};

} // namespace testsupport
