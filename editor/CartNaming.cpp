/*
 * Builds a coded cart name from the edit boxes and takes such a name apart again. Both directions
 * depend on the same positions between the "+" signs, so a change to the order in one must be made
 * in the other. Going out, a forbidden character stops the build; coming back, missing pieces
 * leave the defaults of CartBoxes in place.
 */
#include "editor/CartNaming.h"

#include "common/CartFileName.h"

#include <algorithm>
#include <array>
#include <vector>

namespace halvex {

namespace {

// Each character of `from` is replaced on its own: ":." turns "03:25.4" into "03_25_4".
std::string replaced(std::string text, const std::string& from, char to) {
    for (auto& c : text)
        if (from.find(c) != std::string::npos)
            c = to;
    return text;
}

// The parameter is unsigned so that the bytes of UTF-8 letters, negative in a signed char, do not
// fall under the 0x20 test.
bool refusedCharacter(unsigned char c) {
    return c < 0x20 || c == 0x7F || c == '+' ||
           common::kIllegalFileChars.find(static_cast<char>(c)) != std::string_view::npos;
}

std::string trimmedBlanks(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

} // namespace

std::optional<std::string> cartFileName(const CartBoxes& b, const std::string& extension,
                                        std::string* message) {
    const std::array<const std::string*, 10> boxes = {
        &b.cart,  &b.title, &b.text,      &b.categories, &b.intro,
        &b.extro, &b.type,  &b.startDate, &b.killDate,   &b.runtime};
    for (const auto* box : boxes) {
        // The check runs on the text as it will stand in the name: a "/" passes in a date, where
        // it has become "_", but is refused in a title.
        const std::string& text = box == &b.startDate || box == &b.killDate
                                      ? replaced(*box, "/", '_')
                                      : (box == &b.runtime ? replaced(*box, ":.", '_') : *box);
        if (std::any_of(text.begin(), text.end(),
                        [](char c) { return refusedCharacter(static_cast<unsigned char>(c)); })) {
            if (message)
                *message = kIllegalNameMessage;
            return std::nullopt;
        }
    }
    // Categories join the text for type "M" alone: "Rock" and "KP" give "Rock[KP]". Blank
    // categories add no brackets.
    const std::string field = !trimmedBlanks(b.categories).empty() && b.type == "M"
                                  ? b.text + "[" + b.categories + "]"
                                  : b.text;
    return b.cart + "+" + b.title + "+" + field + "+" + b.intro + "+" + b.extro + "+" + b.type +
           "+" + replaced(b.startDate, "/", '_') + "+" + replaced(b.killDate, "/", '_') + "+0+" +
           replaced(b.runtime, ":.", '_') + "+" + extension;
}

CartBoxes cartBoxesFromName(const std::string& name, const std::string& runtime) {
    CartBoxes b;
    b.runtime = runtime;
    std::vector<std::string> pieces;
    std::string::size_type from = 0;
    // A piece is stored when its "+" is found, so the text after the last one, the extension, is
    // left out. A full name has ten signs and yields pieces 0 to 9; piece 8 is the fixed "0",
    // which is not read back.
    for (auto plus = name.find('+'); plus != std::string::npos; plus = name.find('+', from)) {
        pieces.push_back(name.substr(from, plus - from));
        from = plus + 1;
    }
    if (pieces.empty()) {
        b.cart = name;
        return b;
    }
    const auto piece = [&](std::size_t i) -> const std::string* {
        return i < pieces.size() ? &pieces[i] : nullptr;
    };
    if (auto p = piece(0))
        b.cart = *p;
    if (auto p = piece(1))
        b.title = *p;
    if (auto p = piece(2)) {
        const auto open = p->find('[');
        if (open == std::string::npos) {
            b.text = *p;
        } else {
            const auto close = p->find(']', open);
            if (close == std::string::npos) {
                b.categories = p->substr(open + 1);
                b.text = b.categories;
            } else {
                b.text = p->substr(0, open);
                b.categories = p->substr(open + 1, close - open - 1);
            }
        }
    }
    if (auto p = piece(3))
        b.intro = *p;
    if (auto p = piece(4))
        b.extro = *p;
    if (auto p = piece(5))
        b.type = *p;
    // A blank date piece keeps the default passed in; otherwise "01_31_2030" becomes "01/31/2030".
    const auto date = [](const std::string& text, std::string fallback) {
        return trimmedBlanks(text).empty() ? fallback : replaced(text, "_", '/');
    };
    if (auto p = piece(6))
        b.startDate = date(*p, b.startDate);
    if (auto p = piece(7))
        b.killDate = date(*p, b.killDate);
    if (auto p = piece(9)) {
        // Only positions 2 and 5 are turned back, which suits "03_25_4" to "03:25.4"; underscores
        // elsewhere stay.
        std::string t = *p;
        if (t.size() > 2 && t[2] == '_')
            t[2] = ':';
        if (t.size() > 5 && t[5] == '_')
            t[5] = '.';
        b.runtime = t;
    }
    return b;
}

} // namespace halvex
