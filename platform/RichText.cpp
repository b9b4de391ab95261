#include "platform/RichText.h"

#include "platform/HexDigit.h"
#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

namespace platform {

namespace {

// Groups deeper than this are counted but not kept: a file of nothing but "{" must not make
// the reader hold a state per byte.
constexpr std::size_t kMaxDepth = 1024;
// Sizes are in half points, so this is 12 point.
constexpr int kDefaultHalfPoints = 24;
constexpr char32_t kReplacement = 0xFFFD;

// What the text of a group is for.
enum class Destination {
    Text,        // shown
    ColourTable, // \colortbl: the colours that \cf picks from
    Skip,        // font table, style sheet, pictures, document data, unknown "\*" groups
};

// What "{" saves and the matching "}" brings back. The destination is part of it, so a switch to
// Skip or ColourTable ends with its group; anything that must outlive a group belongs in Reader
// instead.
struct State {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = kDefaultHalfPoints;
    int colourIndex = 0;
    int unicodeSkip = 1; // \ucN: bytes that stand in for the character of a \u
    Destination destination = Destination::Text;
};

// The destinations whose text is not shown.
bool isSkippedDestination(std::string_view word) {
    // Matching is exact, including case. The length is spelled out, so a new name needs a higher
    // number here as well.
    static constexpr std::array<std::string_view, 40> kSkipped = {"fonttbl",
                                                                  "stylesheet",
                                                                  "info",
                                                                  "pict",
                                                                  "object",
                                                                  "header",
                                                                  "headerl",
                                                                  "headerr",
                                                                  "headerf",
                                                                  "footer",
                                                                  "footerl",
                                                                  "footerr",
                                                                  "footerf",
                                                                  "footnote",
                                                                  "fldinst",
                                                                  "themedata",
                                                                  "colorschememapping",
                                                                  "latentstyles",
                                                                  "datastore",
                                                                  "xmlnstbl",
                                                                  "listtable",
                                                                  "listoverridetable",
                                                                  "rsidtbl",
                                                                  "generator",
                                                                  "pgdsctbl",
                                                                  "revtbl",
                                                                  "filetbl",
                                                                  "bkmkstart",
                                                                  "bkmkend",
                                                                  "xe",
                                                                  "tc",
                                                                  "nonshppict",
                                                                  "shppict",
                                                                  "mmathPr",
                                                                  "userprops",
                                                                  "docvar",
                                                                  "template",
                                                                  "comment",
                                                                  "annotation",
                                                                  "atnid"};
    return std::find(kSkipped.begin(), kSkipped.end(), word) != kSkipped.end();
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Good for one read(), which moves doc_ out at the end. in_ is a view, so the bytes must outlive
// the Reader.
class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}

    RichDocument read() {
        // append() writes to paragraphs.back(), so one paragraph must exist before the first
        // character.
        doc_.paragraphs.emplace_back();
        while (pos_ < in_.size()) {
            const char c = in_[pos_++];
            switch (c) {
            case '{':
                pendingSkip_ = 0;
                if (stack_.size() < kMaxDepth)
                    stack_.push_back(state_);
                else
                    ++overflow_;
                break;
            case '}':
                pendingSkip_ = 0;
                // Groups that were counted but not saved are closed first, which keeps braces and
                // saved states paired: of 1030 open groups 6 are in overflow_, and the first 6
                // closing braces restore nothing.
                if (overflow_ > 0) {
                    --overflow_;
                } else if (!stack_.empty()) {
                    // Has to run before the state is restored, because the destination is what
                    // shows that a colour table is ending.
                    if (state_.destination == Destination::ColourTable)
                        endColourEntry(false);
                    state_ = stack_.back();
                    stack_.pop_back();
                }
                break;
            case '\\':
                control();
                break;
            case '\r':
            case '\n':
                break;
            default:
                if (skipOne())
                    break;
                if (state_.destination == Destination::ColourTable) {
                    if (c == ';')
                        endColourEntry(true);
                    break;
                }
                if (c == '\t') {
                    text("\t");
                } else if (static_cast<unsigned char>(c) >= 0x20) {
                    // 8-bit characters outside an escape are Windows-1252, as the escapes are.
                    text(static_cast<unsigned char>(c) < 0x80
                             ? std::string(1, c)
                             : cp1252ToUtf8(std::string_view(&c, 1)));
                }
                break;
            }
        }
        // A surrogate half still waiting becomes a replacement character. This must precede the
        // trimming below, as it can put a run into the last paragraph.
        flushSurrogate();
        // A document normally ends with \par: that closes the last paragraph, it opens none.
        if (doc_.paragraphs.size() > 1 && doc_.paragraphs.back().runs.empty())
            doc_.paragraphs.pop_back();
        return std::move(doc_);
    }

private:
    // One character of the stand-in text after a \u is passed over; true when this one was.
    bool skipOne() {
        if (pendingSkip_ <= 0)
            return false;
        --pendingSkip_;
        return true;
    }

    // Called with pos_ just past a backslash. Reads one symbol, or a word of letters with an
    // optional signed number, and leaves pos_ behind it: for "\fs28 Hi" on the H.
    void control() {
        if (pos_ >= in_.size())
            return;
        const char c = in_[pos_];
        if (!isLetter(c)) {
            ++pos_;
            symbol(c);
            return;
        }
        const std::size_t start = pos_;
        while (pos_ < in_.size() && isLetter(in_[pos_]))
            ++pos_;
        // pos_ has passed the whole word already; the view alone is cut, to a length above that of
        // the longest word compared here.
        const std::string_view word = in_.substr(start, std::min<std::size_t>(pos_ - start, 32));
        std::optional<int> param;
        bool negative = false;
        // A minus belongs to the control word when a digit follows; in "\b-x" it is text.
        if (pos_ + 1 < in_.size() && in_[pos_] == '-' && isDigit(in_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        if (pos_ < in_.size() && isDigit(in_[pos_])) {
            long long value = 0;
            while (pos_ < in_.size() && isDigit(in_[pos_])) {
                // Keeps value below 10^12, so a long row of digits cannot overflow it, while the
                // loop still consumes them all. The clamp then fits it into an int.
                if (value < 100000000000LL)
                    value = value * 10 + (in_[pos_] - '0');
                ++pos_;
            }
            if (negative)
                value = -value;
            value = std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::max());
            param = static_cast<int>(value);
        }
        if (pos_ < in_.size() && in_[pos_] == ' ')
            ++pos_;
        if (skipOne())
            return;
        word_(word, param);
    }

    void symbol(char c) {
        switch (c) {
        case '\'': {
            int value = -1;
            // Without two valid figures pos_ stays put and what follows is read as ordinary text.
            // \'e9 gives 14 * 16 + 9 = 233, an e with an acute accent in Windows-1252.
            if (pos_ + 1 < in_.size()) {
                const int hi = hexDigitValue(in_[pos_]);
                const int lo = hexDigitValue(in_[pos_ + 1]);
                if (hi >= 0 && lo >= 0) {
                    value = hi * 16 + lo;
                    pos_ += 2;
                }
            }
            if (value < 0 || skipOne())
                return;
            if (state_.destination == Destination::Text) {
                const char byte = static_cast<char>(value);
                text(value < 0x80 ? std::string(1, byte)
                                  : cp1252ToUtf8(std::string_view(&byte, 1)));
            }
            return;
        }
        case '*':
            // An ignorable destination: none of them is shown here.
            state_.destination = Destination::Skip;
            return;
        case '\r':
        case '\n':
            // A backslash before a line break acts as \par. With CR LF the LF is left to read(),
            // which ignores it, so one paragraph starts and not two.
            if (!skipOne())
                paragraph();
            return;
        default:
            break;
        }
        if (skipOne())
            return;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            text(std::string(1, c));
            return;
        case '~':
            text("\u00A0");
            return;
        case '_':
            text("-");
            return;
        case '-': // optional hyphen
        default:
            return;
        }
    }

    void word_(std::string_view w, std::optional<int> param) {
        // \b and \b1 switch on, \b0 switches off.
        const auto on = [&] { return !param || *param != 0; };
        // Inside the table the three components are all that counts; the return below keeps other
        // words there from touching state_.
        if (state_.destination == Destination::ColourTable) {
            const int v = std::clamp(param.value_or(0), 0, 255);
            if (w == "red") {
                red_ = v;
                colourGiven_ = true;
            } else if (w == "green") {
                green_ = v;
                colourGiven_ = true;
            } else if (w == "blue") {
                blue_ = v;
                colourGiven_ = true;
            }
            return;
        }
        if (w == "colortbl") {
            state_.destination = Destination::ColourTable;
            // A later table replaces the earlier one. Runs made before keep their colour, as they
            // hold the value and not the index.
            colours_.clear();
            red_ = green_ = blue_ = 0;
            colourGiven_ = false;
            return;
        }
        if (isSkippedDestination(w)) {
            state_.destination = Destination::Skip;
            return;
        }
        if (w == "par") {
            paragraph();
        } else if (w == "line") {
            text("\n");
        } else if (w == "tab") {
            text("\t");
        } else if (w == "b") {
            state_.bold = on();
        } else if (w == "i") {
            state_.italic = on();
        } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "ulth") {
            state_.underline = on();
        } else if (w == "ulnone") {
            state_.underline = false;
        } else if (w == "plain") {
            // Resets the look of the characters but leaves unicodeSkip and destination alone.
            state_.bold = state_.italic = state_.underline = false;
            state_.halfPoints = kDefaultHalfPoints;
            state_.colourIndex = 0;
        } else if (w == "fs") {
            state_.halfPoints = param ? std::clamp(*param, 2, 400) : kDefaultHalfPoints;
        } else if (w == "cf") {
            state_.colourIndex = std::max(0, param.value_or(0));
        } else if (w == "uc") {
            state_.unicodeSkip = std::clamp(param.value_or(1), 0, 16);
        } else if (w == "u") {
            unicode(param.value_or(0));
        } else if (w == "emdash") {
            text("\u2014");
        } else if (w == "endash") {
            text("\u2013");
        } else if (w == "bullet") {
            text("\u2022");
        } else if (w == "lquote") {
            text("\u2018");
        } else if (w == "rquote") {
            text("\u2019");
        } else if (w == "ldblquote") {
            text("\u201C");
        } else if (w == "rdblquote") {
            text("\u201D");
        } else if (w == "emspace" || w == "enspace" || w == "qmspace") {
            text(" ");
        }
        // Any other word (paragraph layout, fonts, document settings) changes nothing shown.
    }

    // \uN: N is a signed 16-bit number; characters beyond the first plane come as two.
    void unicode(int n) {
        // Negative numbers are the upper half of the range: -10179 + 65536 = 55357, which is
        // 0xD83D.
        const char32_t unit = static_cast<char32_t>(n < 0 ? n + 65536 : n) & 0xFFFF;
        if (state_.destination == Destination::Text) {
            // The first half of a pair is held until the second comes. One that is already waiting
            // has lost its partner and is flushed.
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                flushSurrogate();
                highSurrogate_ = unit;
            } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                if (highSurrogate_) {
                    // 0xD83D followed by 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                    const char32_t cp =
                        0x10000 + ((highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00);
                    highSurrogate_ = 0;
                    std::string s;
                    appendUtf8(s, cp);
                    append(s);
                } else {
                    // A second half on its own is shown as U+FFFD, spelled here as its UTF-8
                    // bytes.
                    text(std::string("\xEF\xBF\xBD"));
                }
            } else {
                std::string s;
                appendUtf8(s, unit == 0 ? kReplacement : unit);
                text(s);
            }
        }
        pendingSkip_ = state_.unicodeSkip;
    }

    // Runs before other text is added and before a paragraph or the input ends, so the replacement
    // character lands where the lost half stood.
    void flushSurrogate() {
        if (!highSurrogate_)
            return;
        highSurrogate_ = 0;
        std::string s;
        appendUtf8(s, kReplacement);
        append(s);
    }

    void text(const std::string& s) {
        if (state_.destination != Destination::Text)
            return;
        flushSurrogate();
        append(s);
    }

    // Leaves the check of the destination to its callers. A new run starts when the look changes,
    // so a{b}c arrives in three calls and still makes one run, "abc".
    void append(const std::string& s) {
        RichRun look;
        look.bold = state_.bold;
        look.italic = state_.italic;
        look.underline = state_.underline;
        look.halfPoints = state_.halfPoints;
        // The colour is looked up as the text arrives, so the table must stand before the text
        // that uses it. Index 0 or one past the table leaves the run without a colour.
        if (state_.colourIndex > 0 &&
            static_cast<std::size_t>(state_.colourIndex) < colours_.size())
            look.colour = colours_[static_cast<std::size_t>(state_.colourIndex)];
        auto& runs = doc_.paragraphs.back().runs;
        if (runs.empty() || !runs.back().sameLook(look)) {
            look.text = s;
            runs.push_back(std::move(look));
        } else {
            runs.back().text += s;
        }
    }

    void paragraph() {
        if (state_.destination != Destination::Text)
            return;
        // Flushing first puts the replacement character into the paragraph that ends here, not
        // into the new one.
        flushSurrogate();
        doc_.paragraphs.emplace_back();
    }

    // `closed`: the entry ended with ";". A table whose group ends without one keeps what was
    // given for its last entry.
    void endColourEntry(bool closed) {
        // In {\colortbl;\red255\green128\blue0;} the first ";" stores an empty entry at index 0
        // and the second stores 0x0080FF at index 1. The brace adds nothing, as no component was
        // given since.
        if (closed || colourGiven_) {
            if (colourGiven_)
                colours_.push_back(static_cast<std::uint32_t>(red_) |
                                   (static_cast<std::uint32_t>(green_) << 8) |
                                   (static_cast<std::uint32_t>(blue_) << 16));
            else
                colours_.push_back(std::nullopt);
            // A document with thousands of colours is no help text: the rest are not kept.
            if (colours_.size() > 4096)
                colours_.pop_back();
        }
        red_ = green_ = blue_ = 0;
        colourGiven_ = false;
    }

    std::string_view in_;
    std::size_t pos_ = 0;
    State state_;
    std::vector<State> stack_;
    std::size_t overflow_ = 0;
    int pendingSkip_ = 0;
    char32_t highSurrogate_ = 0;
    std::vector<std::optional<std::uint32_t>> colours_;
    int red_ = 0, green_ = 0, blue_ = 0;
    // Tells an entry of explicit black from an empty one, which the three zeros alone cannot.
    bool colourGiven_ = false;
    RichDocument doc_;
};

} // namespace

std::string RichParagraph::text() const {
    std::string out;
    for (const auto& r : runs)
        out += r.text;
    return out;
}

bool looksLikeRtf(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size() &&
           (bytes[i] == ' ' || bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '\t'))
        ++i;
    return bytes.substr(i).starts_with("{\\rtf");
}

RichDocument readRichText(std::string_view bytes) {
    if (looksLikeRtf(bytes))
        return Reader(bytes).read();
    RichDocument doc;
    const std::string text = toUtf8Lenient(bytes);
    std::size_t start = 0;
    // With <= an empty text still passes once and yields one empty paragraph. "a\r\nb\n" yields a,
    // b and an empty line, which is dropped below.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        RichParagraph p;
        if (!line.empty()) {
            RichRun run;
            run.text = std::move(line);
            p.runs.push_back(std::move(run));
        }
        doc.paragraphs.push_back(std::move(p));
        if (end == text.size())
            break;
        start = end + 1;
    }
    // Text ending with a line break has no empty paragraph after it.
    if (doc.paragraphs.size() > 1 && doc.paragraphs.back().runs.empty())
        doc.paragraphs.pop_back();
    return doc;
}

namespace {

// The text of a run: the group characters escaped, line breaks and tabs as control words, the
// characters beyond ASCII as UTF-16 units with "?" standing in for readers without Unicode.
void appendRtfText(std::string& out, std::string_view text) {
    const auto unit = [&out](unsigned u) {
        out += "\\u" + std::to_string(static_cast<int>(static_cast<std::int16_t>(u))) + "?";
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            if (b == '\\' || b == '{' || b == '}')
                out += {'\\', static_cast<char>(b)};
            else if (b == '\n')
                out += "\\line ";
            else if (b == '\t')
                out += "\\tab ";
            else if (b >= 0x20)
                out += static_cast<char>(b);
            ++i;
            continue;
        }
        // The lead byte tells the length. A continuation byte in this place gets 1 and so fails
        // the test below.
        const int length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        char32_t cp = length == 4 ? b & 0x07 : length == 3 ? b & 0x0F : b & 0x1F;
        // The bounds test comes before the loop over the following bytes, so a sequence cut off at
        // the end of the text is not read past it.
        bool whole = length > 1 && b < 0xF8 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; whole && k < length; ++k)
            whole =
                (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0xC0) == 0x80;
        if (!whole) {
            unit(0xFFFD); // no UTF-8: a replacement character, never a broken document
            // Moves on by one byte and not by length, so a good character right after a broken
            // lead byte is kept.
            ++i;
            continue;
        }
        for (int k = 1; k < length; ++k)
            cp = (cp << 6) |
                 (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
        i += static_cast<std::size_t>(length);
        if (cp >= 0x10000) {
            // The reverse of unicode(): 0x1F600 leaves 0xF600, whose upper bits 0x3D give 0xD83D
            // and whose lower ten bits 0x200 give 0xDE00.
            cp -= 0x10000;
            unit(0xD800 + (cp >> 10));
            unit(0xDC00 + (cp & 0x3FF));
        } else {
            unit(cp);
        }
    }
}

} // namespace

std::string writeRichText(const RichDocument& document) {
    // The distinct colours in order of first use, gathered ahead of the text because the table is
    // written before the runs that refer to it.
    std::vector<std::uint32_t> colours;
    for (const RichParagraph& p : document.paragraphs)
        for (const RichRun& r : p.runs)
            if (r.colour && std::find(colours.begin(), colours.end(), *r.colour) == colours.end())
                colours.push_back(*r.colour);
    // The ";" right after \colortbl is the empty entry 0, so the first colour listed gets number
    // 1.
    std::string out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;";
    // Red is in the lowest byte, as in endColourEntry(): 0x0080FF is written as
    // \red255\green128\blue0.
    for (const std::uint32_t c : colours)
        out += "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) +
               "\\blue" + std::to_string((c >> 16) & 0xFF) + ";";
    out += "}\r\n";
    for (std::size_t i = 0; i < document.paragraphs.size(); ++i) {
        if (i > 0)
            out += "\\par\r\n";
        for (const RichRun& r : document.paragraphs[i].runs) {
            // Each run gets a group of its own, so its formatting ends with the brace and nothing
            // has to be switched off.
            out += "{\\f0\\fs" + std::to_string(r.halfPoints);
            if (r.bold)
                out += "\\b";
            if (r.italic)
                out += "\\i";
            if (r.underline)
                out += "\\ul";
            if (r.colour) {
                // The search finds an entry because the first loop collected the colours of these
                // same runs.
                const auto at = std::find(colours.begin(), colours.end(), *r.colour);
                out += "\\cf" + std::to_string(at - colours.begin() + 1);
            }
            // Ends the last control word. Without it the text 12 after \fs24 would be read as
            // \fs2412.
            out += " ";
            appendRtfText(out, r.text);
            out += "}";
        }
    }
    out += "}\r\n";
    return out;
}

} // namespace platform
