// ID3v1 readers: the Library Manager's (tag at the end of the file) and the music log's (the
// last 8192 bytes with the fallback search).
#include "common/Id3Tag.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const common::ByteView bytes(data, size);
    (void)common::parseId3v1(bytes);
    (void)common::readId3v1(bytes, "Artist - 07 - Song.mp3");
    (void)common::readMusicLogId3v1("M1+x+.mp3", bytes.last(std::min<std::size_t>(size, 8192)));
    const std::string_view text(reinterpret_cast<const char*>(data),
                                std::min<std::size_t>(size, 300));
    (void)common::Extracttrackno(text);
    (void)common::cartNumberForMusicLog(text);
    return 0;
}
