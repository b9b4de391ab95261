// The interface unit's byte stream: the reply assembler in both modes, fed in the pieces the
// port's reads might deliver, and the closure decoder on every "CL=" line it cuts.
#include "common/CorvexFraming.h"

#include <cstddef>
#include <string_view>

namespace {

// Traps instead of using assert, so the checks also hold in builds with NDEBUG.
void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

void feedInPieces(common::corvex::ReplyAssembler& a, std::string_view bytes, unsigned seed) {
    while (!bytes.empty()) {
        // The cuts depend only on the seed and the length, so a failing input is cut the same way
        // again. Each piece has 1 to 64 bytes; one of 0 would keep the loop from ending. Seed 0
        // gives 1 byte, then up to 29.
        seed = seed * 1103515245u + 12345u;
        const std::size_t n = std::min<std::size_t>(bytes.size(), 1 + (seed >> 16) % 64);
        for (const auto& line : a.feed(bytes.substr(0, n))) {
            if (a.mode() == common::corvex::ReplyAssembler::Mode::Default)
                check(line.find('\r') == std::string::npos);
            else
                check(line.find_first_of("\r\n") == std::string::npos);
            // The prefix match means at least three characters, so substr(3, 3) cannot throw; a
            // short line passes on fewer.
            if (line.rfind("CL=", 0) == 0)
                for (const auto& closure : common::corvex::decodeClosures(line.substr(3, 3))) {
                    check(closure.size() == 2);
                    check(closure[0] >= '0' && closure[0] <= '9');
                    check(closure[1] >= '1' && closure[1] <= '8');
                }
        }
        // Checked after every piece, so bytes that never complete a line cannot pile up unnoticed.
        check(a.pending().size() <= common::corvex::ReplyAssembler::kMaxPending);
        bytes.remove_prefix(n);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Empty input has no first byte to read.
    const unsigned seed = size ? data[0] : 0u;
    common::corvex::ReplyAssembler standard;
    feedInPieces(standard, bytes, seed);
    common::corvex::ReplyAssembler classic(common::corvex::ReplyAssembler::Mode::Classic);
    feedInPieces(classic, bytes, seed);
    (void)common::corvex::isCommand(bytes.substr(0, 64));
    return 0;
}
