#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The interface unit's serial protocol, shared by every program that talks to the unit.
//
// A command is "!", two letters, optionally a blank and an argument, and "!", written as one
// string without terminator at 38400 baud, 8N1. A reply is two letters, "=" and a value, ended
// by LF CR. Switcher sources are 1..16 (0 = off), two decimal figures on the wire. A closure
// report "CL=" carries a bank digit and two upper-case hexadecimal figures whose eight bits are
// the bank's inputs, the most significant bit input 8.
namespace common::corvex {

inline constexpr int kBaud = 38400;
inline constexpr const char* kPollCommand = "!PG ?!";    // the program switcher's source
inline constexpr const char* kSilenceReports = "!SL +!"; // the silence sensor reports on
inline constexpr const char* kShCommand = "!SH 0040!";
inline constexpr const char* kIdentify = "!ID!";
inline constexpr const char* kRecordQuery = "!RS ?!";
// A reply ends with LF CR.
inline constexpr const char* kReplyEnd = "\n\r";

// "00".."99": a source as two figures (a value outside 0..99 is brought into it).
std::string twoFigures(int n);
// "!PG nn!", "!QU nn!", "!RS nn!": a switcher to source nn.
std::string programSwitcherCommand(int source);
std::string cueSwitcherCommand(int source);
std::string recordSwitcherCommand(int source);
// "!ST nn+!" / "!ST nn-!": the start-stop tally of a source on or off.
std::string tallyCommand(int source, bool on);
// "!OU kk!": the eight logic outputs set to `mask` (output 1 the least significant bit).
std::string outputCommand(unsigned mask);

// Whether `text` is exactly one command: "!", two ASCII letters, optionally a blank and
// printable ASCII text without "!", then "!". Anything else (a file name such as "notes.txt",
// two commands run together, control characters) is not.
bool isCommand(std::string_view text);

// `HextoBinary`: one hexadecimal figure as four "0"/"1" characters, most significant first.
// Only "0"-"9" and "A"-"F" count: anything else (lower case included) gives "0000".
std::string HextoBinary(char figure);

// `DecodeClosures2`: the closures of a report, given the three characters after "CL=", in the
// order they are handled (input 8 first): each the bank digit and the input digit ("38").
// A bank that is not a digit is bank 0; missing characters count as "0".
std::vector<std::string> decodeClosures(std::string_view bankAndBits);

// Cuts the unit's byte stream into reply lines (`ApdComPort1TriggerAvail`).
//
// Default mode: every CR ends a line; an LF right before it is dropped; what follows the last
// CR waits for the next bytes. Classic mode: nothing is cut until the received text ends with
// LF CR; then it is split at every CR and LF and the pieces that are blank are skipped.
// The text waiting for its end is capped: when it would grow beyond kMaxPending bytes (a line
// that never ends: noise, or a device that is not the unit), it is discarded and counted. The
// rest of that line, up to its end, is noise too, however the bytes were read: of it only a
// reply the noise ran into ("xxxRS=09") is kept, from its two letters and "=" on.
class ReplyAssembler {
public:
    static constexpr std::size_t kMaxPending = 4096;
    enum class Mode { Default, Classic };

    explicit ReplyAssembler(Mode mode = Mode::Default) : mode_(mode) {}
    void setMode(Mode mode) { mode_ = mode; }
    Mode mode() const { return mode_; }

    // The reply lines that `bytes` completes, in order.
    std::vector<std::string> feed(std::string_view bytes);
    // Bytes received and not yet cut into lines.
    const std::string& pending() const { return pending_; }
    void clear() { pending_.clear(); }
    // Bytes thrown away because no line end came within the cap, since the last call.
    std::size_t takeDiscarded() {
        const std::size_t n = discarded_;
        discarded_ = 0;
        return n;
    }

private:
    void cutDefault(std::vector<std::string>& out);
    void cutClassic(std::vector<std::string>& out);
    void cap();
    // A line cut from the text: given out as it is, or, the first after a cap, what is left of
    // it once the noise is taken off (nothing when no reply is left).
    void take(std::string line, std::vector<std::string>& out);

    Mode mode_;
    std::string pending_;
    std::size_t discarded_ = 0;
    bool afterCap_ = false; // the text waiting is the rest of a line that was capped
};

} // namespace common::corvex
