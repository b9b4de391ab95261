#include "main/library/DirectoryInfo.h"

#include <string>

namespace kestrane::library {

namespace {

// The heap block of a text longer than the few characters a string holds in itself.
std::size_t textBytes(const std::string& s) {
    return s.capacity() > std::string().capacity() ? s.capacity() + 1 : 0;
}

// A text field's block, where its text is longer than the field holds in itself.
template <class Text> std::size_t blockBytes(const Text& t) {
    return t.size() > 7 ? t.size() + 8 : 0;
}

std::size_t entryBytes(const DirectoryInfo& e) {
    return sizeof(DirectoryInfo) + textBytes(e.Path.str()) + blockBytes(e.Cart) +
           blockBytes(e.Title) + blockBytes(e.Text) + blockBytes(e.Runtime) + blockBytes(e.Intro) +
           blockBytes(e.Extro) + blockBytes(e.Type) + blockBytes(e.StartDate) +
           blockBytes(e.KillDate) + blockBytes(e.Flag);
}

} // namespace

std::size_t Directory::bytesUsed() const {
    std::size_t n = 0;
    for (const DirectoryInfo& e : library_)
        n += entryBytes(e);
    for (const auto& row : rows_)
        for (const DirectoryInfo& e : row)
            n += entryBytes(e);
    return n;
}

} // namespace kestrane::library
