/*
 * Reads, builds and writes the fixed-width trailer tag at the end of an audio file, and combines
 * it with what the file name says. Records hold UTF-8 text, while the trailer is written as
 * Windows-1252, field after field in the order of the width table. The Data field carries two
 * things at once, a readable song card and category numbers stored as bytes 1 to 20, and small
 * helpers take them apart and join them again. Reading and refreshing both fetch the last bytes of
 * the file first and treat a missing mark as no trailer.
 */
#include "common/VelmoraAudioRecord.h"

#include "common/AudioLength.h"
#include "common/CartFileName.h"

#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

// Fields are numbered from 1, hence the n - 1. The text is cut to the field's capacity here, so
// callers may pass longer texts.
void VelmoraAudioRecord::set(std::size_t n, std::string_view text) {
    fields_.at(n - 1) = platform::cutChars(text, capacity(n));
}

bool isNumberedCategoryByte(char c) {
    const int code = static_cast<unsigned char>(c);
    return code >= 1 && code <= 20;
}

std::string songCardOfField(std::string_view field) {
    std::string card;
    // The cast matters where char is signed: bytes of multi-byte UTF-8 characters would otherwise
    // be negative, count as below 32 and be lost.
    for (const char c : field)
        if (static_cast<unsigned char>(c) >= 32)
            card += c;
    return platform::trim(card);
}

// Order and repeated numbers are kept as they stand in the field.
std::string daypartOfField(std::string_view field) {
    std::string daypart;
    for (const char c : field)
        if (isNumberedCategoryByte(c))
            daypart += c;
    return daypart;
}

// Any numbers already in `field` are dropped in favour of `daypart`: "Rock" with byte 3 behind it,
// joined with a daypart of byte 5, gives "Rock" followed by byte 5.
std::string fieldWithDaypart(std::string_view field, std::string_view daypart) {
    return songCardOfField(field) + std::string(daypart);
}

std::optional<VelmoraAudioRecord> readVelmoraFooter(ByteView tail) {
    if (tail.size() < kVelmoraFooterBytes)
        return std::nullopt;
    // The trailer is located from the end of the view, so a longer tail works as well as one of
    // exactly the trailer's size.
    const ByteView footer = tail.subspan(tail.size() - kVelmoraFooterBytes);
    if (!matchAt(footer, 0, kVelmoraFooterMark))
        return std::nullopt;
    VelmoraAudioRecord r;
    // The mark and all field widths together must fit into kVelmoraFooterBytes; neither this loop
    // nor the one in buildVelmoraFooter checks `pos`.
    std::size_t pos = kVelmoraFooterMark.size();
    for (std::size_t n = 1; n <= kVelmoraFieldCount; ++n) {
        const std::size_t width = kVelmoraFieldWidths[n - 1];
        std::string raw(reinterpret_cast<const char*>(footer.data() + pos), width);
        // The padding stays; zero and control bytes become blanks so no field carries them, but
        // for the numbered categories field 23 keeps (bytes 1 to 20).
        const bool data = n == static_cast<std::size_t>(VelmoraField::Data);
        for (char& c : raw) {
            const auto byte = static_cast<unsigned char>(c);
            if ((byte < 32 || byte == 127) && !(data && isNumberedCategoryByte(c)))
                c = ' ';
        }
        r.set(n, platform::toUtf8Lenient(raw));
        pos += width;
    }
    return r;
}

std::array<unsigned char, kVelmoraFooterBytes>
buildVelmoraFooter(const VelmoraAudioRecord& record) {
    std::array<unsigned char, kVelmoraFooterBytes> out{};
    // The blanks pad each field shorter than its width; no terminator is written between fields.
    out.fill(' ');
    std::memcpy(out.data(), kVelmoraFooterMark.data(), kVelmoraFooterMark.size());
    std::size_t pos = kVelmoraFooterMark.size();
    for (std::size_t n = 1; n <= kVelmoraFieldCount; ++n) {
        const std::size_t width = kVelmoraFieldWidths[n - 1];
        // Converted before measuring, because widths count bytes of the trailer and an accented
        // letter takes two bytes in UTF-8 but one in Windows-1252.
        const std::string bytes = platform::utf8ToCp1252(record.get(n));
        std::memcpy(out.data() + pos, bytes.data(), std::min(width, bytes.size()));
        pos += width;
    }
    return out;
}

// The result is empty both for a file without a trailer and for a trailer without numbers.
std::string numberedCategoriesOfFile(const std::filesystem::path& file) {
    const auto tail = readLastBytes(file, kVelmoraFooterBytes);
    const auto footer = tail ? readVelmoraFooter(bytesOf(*tail)) : std::nullopt;
    return footer ? daypartOfField(footer->get(VelmoraField::Data)) : std::string();
}

bool hasVelmoraFooter(const std::filesystem::path& file) {
    const auto tail = readLastBytes(file, kVelmoraFooterBytes);
    return tail && readVelmoraFooter(bytesOf(*tail)).has_value();
}

bool writeVelmoraFooter(const std::filesystem::path& file, const VelmoraAudioRecord& record,
                        std::string* error) {
    // The reason comes from errno, so this must run before another call can change it.
    const auto fail = [&](const std::string& what) {
        if (error)
            *error = what + " " + file.string() + ": " + std::strerror(errno);
        return false;
    };
    const auto footer = buildVelmoraFooter(record);
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return fail("cannot open");
    // From here on each return closes the descriptor, the error returns included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return fail("cannot read the size of");
    const auto size = static_cast<std::int64_t>(st.st_size);
    // A trailer already at the end is written over where it stands; a file whose end cannot be
    // read gets nothing, as an append could then leave it with two trailers.
    bool replace = false;
    // The size test keeps the read offset from going negative; a shorter file cannot hold a
    // trailer and is appended to.
    if (size >= static_cast<std::int64_t>(kVelmoraFooterBytes)) {
        std::array<unsigned char, 4> mark{};
        const ssize_t got =
            ::pread(fd, mark.data(), mark.size(), size - static_cast<off_t>(kVelmoraFooterBytes));
        if (got != static_cast<ssize_t>(mark.size()))
            return fail("cannot read the end of");
        replace = std::memcmp(mark.data(), kVelmoraFooterMark.data(), mark.size()) == 0;
    }
    // Replacing starts one trailer length before the end and keeps the file size, while appending
    // starts at the end and lets the file grow by one trailer.
    const std::int64_t at = replace ? size - static_cast<std::int64_t>(kVelmoraFooterBytes) : size;
    if (!platform::writeAllAt(fd, footer.data(), footer.size(), at) || ::fsync(fd) != 0) {
        // The clean-up below can change errno, so the cause of the failed write is kept for the
        // message.
        const int saved = errno;
        // Cutting back to the old size removes a partly appended trailer. It could not undo a
        // replacement, which lies wholly within the old size.
        if (!replace && ::ftruncate(fd, static_cast<off_t>(size)) == 0)
            ::fsync(fd);
        errno = saved;
        return fail("cannot write the trailer tag of");
    }
    return true;
}

// Artist receives the whole text, a bracketed category part included, and Data is not set; callers
// split the text with splitArtistText.
VelmoraAudioRecord recordFromFileName(const ParsedFileName& name) {
    VelmoraAudioRecord r;
    r.set(VelmoraField::CartNo, name.cart);
    r.set(VelmoraField::Title, name.title);
    r.set(VelmoraField::Artist, name.text);
    r.set(VelmoraField::IntroVoice, name.intro);
    r.set(VelmoraField::Eom, name.extro);
    r.set(VelmoraField::Type, name.type);
    r.set(VelmoraField::StartDate, name.startDate);
    r.set(VelmoraField::StopDate, name.killDate);
    r.set(VelmoraField::PlayLength, name.runTime);
    return r;
}

// "Ann Lee [AB] live" gives the artist "Ann Lee ", with its blank, and the categories "AB"; what
// follows the closing bracket is dropped. Without a closing bracket the categories run to the end
// of the text.
ArtistAndCategories splitArtistText(std::string_view text) {
    const auto open = text.find('[');
    if (open == std::string_view::npos)
        return {std::string(text), {}};
    std::string_view cats = text.substr(open + 1);
    cats = cats.substr(0, cats.find(']'));
    return {std::string(text.substr(0, open)), platform::cutChars(cats, 21)};
}

bool refreshVelmoraFooterFromName(const std::filesystem::path& file, const std::string& newName,
                                  std::string* error) {
    const auto tail = readLastBytes(file, kVelmoraFooterBytes);
    const auto footer = tail ? readVelmoraFooter(bytesOf(*tail)) : std::nullopt;
    // A file in which no trailer was found has nothing to refresh, which counts as success.
    if (!footer)
        return true;
    // The new name's run time is in it: nothing is measured.
    const filenamedatarecord n = ParseFilename(file.parent_path() / newName, {});
    // Starting from the old trailer keeps the fields a name does not supply, such as Year or
    // Genre.
    VelmoraAudioRecord record = *footer;
    const VelmoraAudioRecord fromName = recordFromFileName(
        {n.cart, n.title, n.text, n.intro, n.extro, n.type, n.startDate, n.killDate, n.runtime});
    for (const VelmoraField f :
         {VelmoraField::CartNo, VelmoraField::Title, VelmoraField::IntroVoice, VelmoraField::Eom,
          VelmoraField::Type, VelmoraField::StartDate, VelmoraField::StopDate,
          VelmoraField::PlayLength})
        record.set(f, fromName.get(f));
    const ArtistAndCategories split = splitArtistText(n.text);
    record.set(VelmoraField::Artist, split.artist);
    // The song card comes from the new name, the category numbers from the old trailer.
    record.set(VelmoraField::Data,
               fieldWithDaypart(split.categories, daypartOfField(footer->get(VelmoraField::Data))));
    return writeVelmoraFooter(file, record, error);
}

VelmoraAudioRecord chooseVelmoraRecord(std::string_view mode,
                                       const std::optional<VelmoraAudioRecord>& footer,
                                       const std::optional<ParsedFileName>& name) {
    const std::string m = platform::toUpperAscii(mode);
    // A name whose title is blank cannot supply a whole record, though its text is still used
    // further down.
    const bool nameData = name && !platform::trim(name->title).empty();
    VelmoraAudioRecord result;
    if (m == "ALL") {
        if (footer)
            result = *footer;
        else if (nameData)
            result = recordFromFileName(*name);
    } else if (m == "VELMORA") {
        if (footer)
            result = *footer;
    }
    // Numbered categories are no song card: a field holding only them still takes the name's.
    const std::string data = result.get(VelmoraField::Data);
    // This step runs in every mode. A Data field holding only byte 3 and a name text "Ann [AB]"
    // give Data "AB" plus byte 3 and Artist "Ann ". Without a name the numbers remain and Artist
    // is untouched.
    if (songCardOfField(data).empty()) {
        const auto split = splitArtistText(name ? name->text : std::string());
        result.set(VelmoraField::Data, fieldWithDaypart(split.categories, daypartOfField(data)));
        if (!split.artist.empty())
            result.set(VelmoraField::Artist, split.artist);
    }
    return result;
}

VelmoraAudioRecord Read_VelmoraAudioRecord_FromFile(std::string_view mode,
                                                    const std::filesystem::path& file,
                                                    const VelmoraPackFields& packFields) {
    const auto measure = [](const std::filesystem::path& p) -> std::optional<std::int64_t> {
        const AudioLength length = GetLengthOfAudioFile(p);
        if (!length.ok)
            return std::nullopt;
        return length.milliseconds;
    };
    const filenamedatarecord r = ParseFilename(file, measure);
    // Filled by position, so the order must match the members of ParsedFileName, as in
    // refreshVelmoraFooterFromName.
    const std::optional<ParsedFileName> name = ParsedFileName{
        r.cart, r.title, r.text, r.intro, r.extro, r.type, r.startDate, r.killDate, r.runtime};
    std::optional<VelmoraAudioRecord> footer;
    if (const auto tail = readLastBytes(file, kVelmoraFooterBytes)) {
        footer = readVelmoraFooter(bytesOf(*tail));
        // packFields changes the trailer's record before the choice, so a Data field it empties is
        // filled from the name.
        if (footer && packFields)
            footer = packFields(*footer);
    }
    return chooseVelmoraRecord(mode, footer, name);
}

std::string Write_VelmoraAudioRecord_ToFile(const std::filesystem::path& file,
                                            const VelmoraAudioRecord& record,
                                            const VelmoraSaveFilename& saveFilenameWithRecord) {
    // The extension alone decides. The function does not write to the file itself but hands file
    // and record to the callback, so an empty result says only that the extension was accepted.
    const bool audio = platform::hasExtension(file, ".wav") ||
                       platform::hasExtension(file, ".mp2") || platform::hasExtension(file, ".mp3");
    if (!audio)
        return kNotWavMp2Mp3;
    if (saveFilenameWithRecord)
        saveFilenameWithRecord(file, record);
    return {};
}

} // namespace common
