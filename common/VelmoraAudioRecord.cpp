#include "common/VelmoraAudioRecord.h"

#include "common/AudioLength.h"
#include "common/CartFileName.h"

#include "platform/Files.h"
#include "platform/Text.h"

namespace common {

void VelmoraAudioRecord::set(std::size_t n, std::string_view text) {
    fields_.at(n - 1) = platform::cutChars(text, capacity(n));
}

std::optional<VelmoraAudioRecord> readVelmoraFooter(ByteView tail) {
    if (tail.size() < kVelmoraFooterBytes)
        return std::nullopt;
    const ByteView footer = tail.subspan(tail.size() - kVelmoraFooterBytes);
    if (!matchAt(footer, 0, kVelmoraFooterMark))
        return std::nullopt;
    VelmoraAudioRecord r;
    std::size_t pos = kVelmoraFooterMark.size();
    for (std::size_t n = 1; n <= kVelmoraFieldCount; ++n) {
        const std::size_t width = kVelmoraFieldWidths[n - 1];
        std::string raw(reinterpret_cast<const char*>(footer.data() + pos), width);
        // The padding stays; zero and control bytes become blanks so no field carries them.
        for (char& c : raw)
            if (static_cast<unsigned char>(c) < 32 || c == 127)
                c = ' ';
        r.set(n, platform::toUtf8Lenient(raw));
        pos += width;
    }
    return r;
}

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

ArtistAndCategories splitArtistText(std::string_view text) {
    const auto open = text.find('[');
    if (open == std::string_view::npos)
        return {std::string(text), {}};
    std::string_view cats = text.substr(open + 1);
    cats = cats.substr(0, cats.find(']'));
    return {std::string(text.substr(0, open)), platform::cutChars(cats, 21)};
}

VelmoraAudioRecord chooseVelmoraRecord(std::string_view mode,
                                       const std::optional<VelmoraAudioRecord>& footer,
                                       const std::optional<ParsedFileName>& name) {
    const std::string m = platform::toUpperAscii(mode);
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
    if (platform::trim(result.get(VelmoraField::Data)).empty()) {
        const auto split = splitArtistText(name ? name->text : std::string());
        result.set(VelmoraField::Data, split.categories);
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
    const std::optional<ParsedFileName> name = ParsedFileName{
        r.cart, r.title, r.text, r.intro, r.extro, r.type, r.startDate, r.killDate, r.runtime};
    std::optional<VelmoraAudioRecord> footer;
    if (const auto tail = readLastBytes(file, kVelmoraFooterBytes)) {
        footer = readVelmoraFooter(bytesOf(*tail));
        if (footer && packFields)
            footer = packFields(*footer);
    }
    return chooseVelmoraRecord(mode, footer, name);
}

std::string Write_VelmoraAudioRecord_ToFile(const std::filesystem::path& file,
                                            const VelmoraAudioRecord& record,
                                            const VelmoraSaveFilename& saveFilenameWithRecord) {
    const bool audio = platform::hasExtension(file, ".wav") ||
                       platform::hasExtension(file, ".mp2") || platform::hasExtension(file, ".mp3");
    if (!audio)
        return kNotWavMp2Mp3;
    if (saveFilenameWithRecord)
        saveFilenameWithRecord(file, record);
    return {};
}

} // namespace common
