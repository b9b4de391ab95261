#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rich-text boxes of the programs (help, about texts, a cart's tagged text) read the RTF
// files that the original editors wrote. This is the small subset they use: bold, italic,
// underline, font size, the colour table, paragraphs and line breaks, "\'hh" bytes and "\uN"
// characters. Everything else is skipped: an unknown control word, a destination such as the
// font table or a picture, a group left open. Nothing in the input stops the reading.
namespace platform {

// A stretch of text in one look.
struct RichRun {
    std::string text; // UTF-8; "\n" for a line break inside the paragraph, "\t" for a tab
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = 24; // font size in half points (24: 12 pt)
    // The colour from the document's colour table (Windows colour value 0x00BBGGRR); none for
    // the automatic colour.
    std::optional<std::uint32_t> colour;

    bool sameLook(const RichRun& other) const {
        return bold == other.bold && italic == other.italic && underline == other.underline &&
               halfPoints == other.halfPoints && colour == other.colour;
    }
};

struct RichParagraph {
    std::vector<RichRun> runs;
    // The paragraph's text without its looks.
    std::string text() const;
};

struct RichDocument {
    std::vector<RichParagraph> paragraphs;
};

// True when the bytes begin as an RTF document does ("{\rtf", blanks before it allowed).
bool looksLikeRtf(std::string_view bytes);

// Reads an RTF document. Bytes that are no RTF are taken as plain text (UTF-8, or
// Windows-1252 when they are not UTF-8), one paragraph a line. Characters given as bytes
// ("\'hh" and 8-bit characters) are Windows-1252.
RichDocument readRichText(std::string_view bytes);

// Writes a document as RTF in the same subset, which readRichText reads back to the same
// paragraphs, runs and looks. Characters beyond ASCII are written as "\uN" (UTF-16 units).
std::string writeRichText(const RichDocument& document);

} // namespace platform
