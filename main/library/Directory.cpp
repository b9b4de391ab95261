#include "main/library/DirectoryInfo.h"

#include <string>

namespace kestrane::library {

namespace {

// The heap block of a text longer than the few characters a string holds in itself.
std::size_t textBytes(const std::string& s) {
    return s.capacity() > std::string().capacity() ? s.capacity() + 1 : 0;
}

std::size_t entryBytes(const DirectoryInfo& e) {
    std::size_t n = sizeof(DirectoryInfo);
    for (const std::string* s : {&e.Path.str(), &e.Cart.str(), &e.Title.str(), &e.Text.str(),
                                 &e.Runtime.str(), &e.Intro.str(), &e.Extro.str(), &e.Type.str(),
                                 &e.StartDate.str(), &e.KillDate.str(), &e.Flag.str()})
        n += textBytes(*s);
    return n;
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
