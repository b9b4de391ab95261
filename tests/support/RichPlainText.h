#pragma once

#include "platform/RichText.h"

#include <string>

// What a rich-text document says, for tests that compare its words and not its looks.
namespace testsupport {

// The paragraphs' texts, each ended by "\n" except the last.
inline std::string plainText(const platform::RichDocument& document) {
    std::string out;
    for (std::size_t i = 0; i < document.paragraphs.size(); ++i) {
        if (i > 0)
            out += '\n';
        out += document.paragraphs[i].text();
    }
    return out;
}

} // namespace testsupport
