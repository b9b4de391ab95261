/*
 * Decodes the escape syntax of custom serial strings, keeps the operator's named strings as lines
 * of fixed columns, and runs the second serial port. The list is edited in memory and reaches its
 * file only through save. The port remembers the last number and baud rate it was asked to open,
 * so a test send can try them again. Received bytes gather in a buffer until they end in LF CR,
 * the same pair the CR tag produces, and then go to the view as one message.
 */
#include "main/links/SerialStrings.h"

#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>

namespace kestrane::links {

namespace secondPortTexts {
// A const pointer at namespace scope would be local to this file by default; the extern
// declarations in the included header are what let other files link to these.
const char* const kBadBaud =
    "Error: incorrect baud rate.\r\n\r\n Typical = 2400,..., 9600, 19200, 28800, 38400";
const char* const kBadPort = "Error: incorrect port number";
const char* const kNotSet = "Com port not set due to Error";
const char* const kNotAvailable = "Error: designated port not available";
const char* const kOutputError = "Com 2 Output Error";
} // namespace secondPortTexts

std::string GetSpecialCOMstring(const std::string& text) {
    // Trimming comes before decoding, so a blank needed at either end has to be written as "<32>",
    // which survives.
    const std::string trimmed = platform::trim(text);
    std::string out;
    std::string tag;
    bool inside = false;
    for (const char c : trimmed) {
        if (!inside) {
            // Since "<" always opens a tag here, a literal one is written as "<60>". A ">" outside
            // a tag is an ordinary character.
            if (c == '<') {
                tag.clear();
                inside = true;
            } else {
                out += c;
            }
            continue;
        }
        if (c != '>') {
            // A second "<" inside a tag becomes part of its text, so "<<CR>" has the tag "<CR" and
            // is dropped.
            tag += c;
            continue;
        }
        inside = false;
        if (platform::toUpperAscii(tag) == "CR") {
            out += "\n\r";
        } else if (const auto n = platform::parseWholeNumber(tag); n && *n >= 0 && *n <= 255) {
            out += static_cast<char>(static_cast<unsigned char>(*n));
        }
        // Any other tag is dropped.
    }
    return out;
}

DecodedString decodeForDisplay(const std::string& text) {
    DecodedString d;
    d.text = GetSpecialCOMstring(text);
    for (std::size_t i = 0; i < d.text.size(); ++i) {
        if (i > 0)
            d.codes += "-";
        // Without the unsigned cast, a byte above 127 could print as a negative number. "A<CR>"
        // gives the codes "65-10-13".
        d.codes += std::to_string(static_cast<unsigned char>(d.text[i]));
    }
    return d;
}

namespace {

// The usual names of the codes that draw no character: the control codes, and the codes the
// station's code page leaves unused or blank. A table of the codes shows these instead of an
// empty box.
std::string invisibleCodeName(int code) {
    static constexpr const char* kControls[32] = {
        "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
        "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
        "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    // An empty result means that the code draws a character, and escapeHelpTable then shows the
    // character itself.
    if (code >= 0 && code < 32)
        return kControls[code];
    switch (code) {
    case 32:
        return "space";
    case 127:
        return "DEL";
    case 129:
    case 141:
    case 143:
    case 144:
    case 157:
        return "(n/a)";
    case 160:
        return "NBSP";
    case 173:
        return "SHY";
    default:
        return {};
    }
}

} // namespace

std::vector<std::string> escapeHelpTable() {
    std::vector<std::string> out;
    for (int code = 0; code <= 255; ++code) {
        // The characters above 127 are shown as the station's code page has them.
        std::string ch = invisibleCodeName(code);
        if (ch.empty())
            ch = platform::cp1252ToUtf8(std::string(1, static_cast<char>(code)));
        // Rows are in code order, so a row's index is its code. Code 65 gives "65", two blanks,
        // "=", a blank, and "A" padded to 5.
        out.push_back(platform::padChars(std::to_string(code), 3) + " = " +
                      platform::padChars(ch, 5));
    }
    return out;
}

void CustomCommandList::load() {
    // Whatever was in memory is replaced, including edits not yet saved.
    lines_ = platform::readTextLines(file_).value_or(std::vector<std::string>{});
}

bool CustomCommandList::save() const {
    return platform::writeTextLines(file_, lines_);
}

std::string CustomCommandList::nameOf(const std::string& line) {
    return platform::trim(platform::cutChars(line, 15));
}

std::string CustomCommandList::stringOf(const std::string& line) {
    // The name column is measured in characters but skipped by its size in bytes, so a name with
    // multi-byte letters does not shift the string. For a line shorter than the column, the head
    // is the whole line and the result is empty.
    const std::string head = platform::cutChars(line, 17);
    return line.substr(head.size());
}

std::size_t CustomCommandList::addOrReplace(const std::string& name,
                                            const std::string& serialString) {
    const std::string line = platform::padChars(name, 17) + serialString;
    const std::string key = platform::toUpperAscii(platform::trim(name));
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (platform::toUpperAscii(nameOf(lines_[i])) == key) {
            // The entry keeps its place in the list, but the whole line is rewritten, so the new
            // spelling of the name is taken over too.
            lines_[i] = line;
            return i;
        }
    lines_.push_back(line);
    return lines_.size() - 1;
}

void CustomCommandList::deleteSelected(std::optional<std::size_t> index,
                                       platform::Dialogs& dialogs) {
    // An index past the end counts as no selection. After a deletion the later entries move up by
    // one, so indexes held by a caller no longer fit them.
    if (!index || *index >= lines_.size()) {
        dialogs.message(kSelectLineToDelete);
        return;
    }
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*index));
}

SecondPort::SecondPort(platform::TimerService& timers, const platform::Registry& registry,
                       platform::Dialogs& dialogs, std::filesystem::path comportTwoFile)
    : port_(timers, "ApdComPort2"), registry_(registry), dialogs_(dialogs),
      comportTwoFile_(std::move(comportTwoFile)) {
    // The handler holds this object's address, and view_ starts out pointing at the object's own
    // default view, so the object must stay where it was built.
    port_.setDataHandler([this](std::string_view bytes) { received(bytes); });
}

bool SecondPort::open(int comNumber, int baud) {
    // Number and rate are stored before the attempt, so they are known to sendTest even when the
    // port could not be opened.
    comNumber_ = comNumber;
    baud_ = baud;
    return port_.open(registry_.serialPortDevice(comNumber), baud);
}

void SecondPort::SetupSecondComport() {
    const auto lines = platform::readTextLines(comportTwoFile_);
    if (!lines) {
        view_->showSettings("", "");
        return;
    }
    const std::string portText = lines->size() > 0 ? (*lines)[0] : "";
    const std::string baudText = lines->size() > 1 ? (*lines)[1] : "";
    // The texts are shown before they are parsed, so the operator sees what the file holds even
    // when it is unusable.
    view_->showSettings(portText, baudText);
    const auto port = platform::parseWholeNumber(portText);
    if (!port || *port <= 0)
        return;
    const auto baud = platform::parseWholeNumber(baudText);
    // An unreadable baud rate falls back to 38400 here, whereas setAndOpen refuses it.
    open(*port, baud.value_or(kDefaultBaud)); // a port that cannot be opened stays closed
}

bool SecondPort::setAndOpen(const std::string& portText, const std::string& baudText) {
    const auto baud = platform::parseWholeNumber(baudText);
    const auto port = platform::parseWholeNumber(portText);
    // Both texts are checked before open is called, so a refused entry leaves the current port and
    // the remembered settings alone. When both are wrong, only the baud message is shown ahead of
    // the closing one.
    if (!baud || !port || *port <= 0) {
        dialogs_.message(!baud ? secondPortTexts::kBadBaud : secondPortTexts::kBadPort);
        dialogs_.message(secondPortTexts::kNotSet);
        return false;
    }
    if (!open(*port, *baud)) {
        dialogs_.message(secondPortTexts::kNotAvailable);
        return false;
    }
    return true;
}

void SecondPort::sendTest(const std::string& text) {
    // A number of 0 means that no port has been asked for yet, so there is nothing to retry.
    if (!port_.isOpen() && (comNumber_ <= 0 || !open(comNumber_, baud_))) {
        dialogs_.message(secondPortTexts::kOutputError);
        return;
    }
    // Old input and a half-received message are discarded before writing, so that they are not
    // joined to the reply to this test.
    port_.flushInput();
    pending_.clear();
    if (!port_.write(text)) {
        dialogs_.message(secondPortTexts::kOutputError);
        return;
    }
    dialogs_.message(text);
}

void SecondPort::received(std::string_view bytes) {
    pending_.append(bytes);
    // The test looks at the gathered buffer rather than the new bytes, so an LF and a CR that
    // arrive in separate calls still end the message. It also comes before the size check, so a
    // message over the cap is still shown if it has just ended.
    if (pending_.size() >= 2 && pending_.compare(pending_.size() - 2, 2, "\n\r") == 0) {
        lastMessage_ = pending_;
        pending_.clear();
        view_->showLastMessage(lastMessage_);
    } else if (pending_.size() > kMaxPending) {
        pending_.clear(); // a device that never ends its message: noise is not kept forever
    }
}

} // namespace kestrane::links
