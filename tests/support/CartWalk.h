#pragma once

#include "main/library/CartCheck.h"
#include "main/library/DirectoryInfo.h"
#include "platform/Text.h"

#include <algorithm>
#include <string>

// The plain look-up the missing-files index stands in for, to compare it with.
namespace testsupport {

// The first row-1 entry (1 to DirectoryCount) whose cart, or whose cart without its rotation
// suffix, trimmed and upper-cased, is `key`; nullptr when there is none.
inline const kestrane::library::DirectoryInfo*
findCartByWalk(const kestrane::library::Directory& directory, const std::string& key) {
    const int count = std::min(directory.DirectoryCount, directory.LibrarySize());
    for (int i = 1; i <= count; ++i) {
        const std::string cart = directory[i].Cart.str();
        if (platform::trimUpper(cart) == key ||
            platform::trimUpper(kestrane::library::RemoveDash(cart)) == key)
            return &directory[i];
    }
    return nullptr;
}

} // namespace testsupport
