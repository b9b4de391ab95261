#include "main/shell/Station.h"

namespace kestrane::shell {
namespace {

StationState sizedState(int librarySize) {
    StationState s;
    s.CreateArraysForFormCreate(librarySize);
    return s;
}

} // namespace

Station::Station(int librarySize)
    : state(sizedState(librarySize)), playList(state.Directory, state.noteTextArray) {}

} // namespace kestrane::shell
