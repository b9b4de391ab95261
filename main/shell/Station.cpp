/*
 * Builds the station with tables of the requested size, or, when that size cannot be had, with the
 * minimum size and a note telling why.
 */
#include "main/shell/Station.h"

#include "main/library/LibrarySize.h"

#include <new>
#include <stdexcept>

namespace kestrane::shell {
namespace {

// Sizes the tables before the state becomes a member, because playList is constructed from them
// straight afterwards.
StationState sizedState(int librarySize) {
    StationState s;
    s.CreateArraysForFormCreate(librarySize);
    return s;
}

} // namespace

// Members initialise in declaration order, so state must stay declared before playList in the
// class.
Station::Station(int librarySize)
    : state(sizedState(librarySize)), playList(state.Directory, state.noteTextArray) {}

std::unique_ptr<Station> Station::create(int librarySize, std::vector<std::string>& notes) {
    std::string reason;
    try {
        return std::make_unique<Station>(librarySize);
    } catch (const std::bad_alloc&) {
        reason = "this PC cannot hold its tables";
    } catch (const std::length_error& e) {
        // Any exception other than these two passes to the caller, with no note added.
        reason = e.what();
    }
    // The station still starts: a small directory airs what fits of the library rather than
    // nothing at all.
    notes.push_back("The library size " + std::to_string(librarySize) + " could not be used (" +
                    reason + "); the library size is " +
                    std::to_string(library::kMinimumLibrarySize) + " for this run");
    // Outside the try: a failure at the minimum size reaches the caller.
    return std::make_unique<Station>(library::kMinimumLibrarySize);
}

} // namespace kestrane::shell
