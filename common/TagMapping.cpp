/*
 * Finds out which tags an audio file carries and copies their texts into the fields of one record.
 * Detection and mapping work on the head and tail buffers, which the entries taking a path load
 * first. The mapping runs its sources in a fixed order on the same record, so a later source
 * overwrites the fields it sets and leaves the others standing. The length is measured on demand
 * through a function in the input, and its outcome is looked at after the mapping to fill the
 * comment.
 */
#include "common/TagMapping.h"

#include "common/AudioLength.h"
#include "common/GoldDisk.h"
#include "common/Id3Tag.h"
#include "platform/Text.h"

#include <algorithm>
#include <charconv>
#include <memory>

namespace common {
namespace {

constexpr std::size_t kScanStart = 3999; // the last 4193 bytes of the 8192-byte tail
constexpr std::size_t kHeadPositions = 5000;

// Reads a whole number strictly. One leading plus is dropped because from_chars does not accept
// it, and leftover characters give nullopt: "+12" gives 12, "12x" and "" give nothing.
std::optional<long long> integer(std::string_view text) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return v;
}

// A GoldDisk time in seconds: figures before a ":" are minutes, after the last one seconds.
long long goldDiskSeconds(std::string_view text) {
    const std::string t = platform::trim(text);
    std::string running, tail;
    long long minutes = 0;
    // "3:25" ends with minutes 3 and tail "25", so 25 + 180 = 205; a text without a colon is
    // seconds only.
    for (const char c : t) {
        if (c == ':') {
            const auto m = integer(running);
            minutes = m ? *m : 0;
            tail.clear();
        } else {
            running.push_back(c);
            tail.push_back(c);
        }
    }
    const auto s = integer(tail);
    // Unreadable seconds make the whole time 0, as in "3:" where nothing follows the colon,
    // whereas unreadable minutes merely count as 0. The bound on minutes keeps the multiplication
    // by 60 far from overflow.
    if (!s || minutes > 1000000 || minutes < -1000000)
        return 0;
    return *s + 60 * minutes;
}

// 7 gives "07.0", 130 gives "99.0" and -4 gives "00.0"; the tenth is a fixed 0.
std::string secondsText(long long seconds) {
    seconds = std::clamp<long long>(seconds, 0, 99);
    return (seconds < 10 ? "0" : "") + std::to_string(seconds) + ".0";
}

std::string withoutBlanks(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != ' ')
            out.push_back(c);
    return out;
}

} // namespace

TagFlags testForAudioFormats(std::string_view fileName, const HeadAndTail& buffers) {
    TagFlags f;
    // Folders are cut off at either kind of slash, so a plus sign in a folder name does not count.
    const auto slash = fileName.find_last_of("/\\");
    const std::string_view name =
        slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    f.codedName = std::count(name.begin(), name.end(), '+') >= 2;
    const ByteView tail = buffers.tailView();
    for (std::size_t p = kScanStart; p < tail.size(); ++p) {
        // Only the first letters of the three marks pass, so a new mark with another first letter
        // must be added here too. An all-zero tail sets no flag.
        if (tail[p] != 'T' && tail[p] != '#' && tail[p] != 'V')
            continue;
        f.id3v1 = f.id3v1 || isId3v1Start(tail, p);
        f.goldDisk = f.goldDisk || matchAt(tail, p, "#FIL");
        f.footer = f.footer || matchAt(tail, p, "VLMR");
    }
    const ByteView head = buffers.headView();
    if (matchAt(head, 0, "RIFF")) {
        for (std::size_t p = 0; p < kHeadPositions; ++p) {
            const unsigned char c = head[p] | 0x20; // a letter in lower case
            if (c != 'c' && c != 'b')
                continue;
            f.cartChunk = f.cartChunk || matchAtIgnoreCase(head, p, "CART");
            f.bext = f.bext || matchAtIgnoreCase(head, p, "BEXT");
        }
    }
    return f;
}

TagFlags TestForAudioFormats(const std::filesystem::path& file) {
    return testForAudioFormats(file.filename().string(), LoadHeaderAndFooter(file));
}

std::string GetVelmoraIntrofromTMIntro(std::string_view text) {
    return secondsText(goldDiskSeconds(text));
}

std::string GetVelmoraExtrofromTMExtro(std::string_view runTime, std::string_view text) {
    const long long gold = goldDiskSeconds(text);
    long long run = 0;
    const std::string rt(runTime);
    // Only the minute and second figures are read and the tenth is dropped: "03:25.4" gives 205,
    // and a GoldDisk time of "3:10" (190) then leaves "15.0". An unreadable run time counts as 0.
    const auto minutes = integer(rt.size() >= 2 ? std::string_view(rt).substr(0, 2) : "");
    const auto seconds = integer(rt.size() >= 5 ? std::string_view(rt).substr(3, 2) : "");
    if (minutes && seconds)
        run = *minutes * 60 + *seconds;
    return secondsText(run - gold);
}

TagMappingResult mapTagsToRecord(const TagMappingInput& in, const HeadAndTail& buffers) {
    using F = VelmoraField;
    TagMappingResult out;
    VelmoraAudioRecord& r = out.record;
    const std::string mode = platform::toUpperAscii(in.mode);
    const bool all = mode == "ALL";
    const auto length = [&] { return in.lengthText ? in.lengthText() : std::string("00:00.0"); };

    if (mode == "FILENAME" && in.parseFilename) {
        const auto name = in.parseFilename(in.fileName);
        if (name && !platform::trim(name->title).empty()) {
            r = recordFromFileName(*name);
            if (!name->text.empty()) {
                // recordFromFileName put the whole text into Artist; here the bracketed part moves
                // to Data.
                const auto split = splitArtistText(name->text);
                r.set(F::Artist, split.artist);
                r.set(F::Data, split.categories);
            }
        }
    }

    if (mode == "ID3" || all) {
        // Unlike the two sources below, this one has no title test, so its fields are set even
        // when the tag gave no text.
        const ID3TagRecord id3 = GetID3V1Data(buffers, in.list);
        r.set(F::CartNo, in.keep.cart);
        r.set(F::IntroVoice, in.keep.intro);
        r.set(F::Eom, in.keep.extro);
        r.set(F::Type, "M");
        r.set(F::Note, id3.album);
        r.set(F::Artist, id3.artist);
        r.set(F::Title, id3.title);
        r.set(F::Track, id3.track);
        r.set(F::Outcue, id3.comment);
        r.set(F::Year, id3.year);
        r.set(F::Genre, id3.genre);
        r.set(F::PlayLength, length());
        out.isrcBox = id3.comment;
        out.albumBox = id3.album;
    }

    if (mode == "GOLD" || all) {
        const GoldDiskRecord gold = GetGoldDriveData(buffers, in.list);
        using G = GoldDiskField;
        if (!platform::trim(gold[G::Title]).empty()) {
            const std::string runTime = length();
            r.set(F::CartNo, in.keep.cart);
            r.set(F::Type, "M");
            r.set(F::PlayLength, runTime);
            out.isrcBox = withoutBlanks(gold[G::Isrc]);
            // Without this, mode "ALL" would show the ID3 album beside the GoldDisk title.
            out.albumBox.clear();
            r.set(F::Title, gold[G::Title]);
            r.set(F::Artist, gold[G::Artist]);
            r.set(F::Note, "Composer: " + gold[G::Composer]);
            r.set(F::License, gold[G::License]);
            r.set(F::IntroVoice, GetVelmoraIntrofromTMIntro(gold[G::Intro]));
            r.set(F::Eom, GetVelmoraExtrofromTMExtro(runTime, gold[G::Time]));
            r.set(F::Fade, platform::cutChars(gold[G::End], 1));
            r.set(F::Year, gold[G::Year]);
            r.set(F::Bpm, gold[G::Bpm]);
        }
    }

    if (mode == "CART" || all) {
        cartchunkrecord cart;
        GetCartChunk(buffers, in.list, cart);
        // A blank title counts as no cart chunk. Otherwise CutID replaces the cart number kept
        // from the edit panel, while Type and both boxes stay as an earlier source left them.
        if (!platform::trim(cart.Title.str()).empty()) {
            r.set(F::Title, cart.Title);
            r.set(F::Artist, cart.Artist);
            r.set(F::CartNo, cart.CutID);
            r.set(F::Note, "Client ID: " + cart.ClientID.str());
            r.set(F::Outcue, "Out Cue: " + cart.OutCue.str());
            r.set(F::StartDate, GetVelmoraStartDatefromChunkDate(cart.StartDate, in.shortDate));
            r.set(F::StopDate, GetVelmoraStopDatefromChunkDate(cart.EndDate, in.shortDate));
            r.set(F::StartTime, cart.StartTime);
            r.set(F::StopTime, cart.EndTime);
            r.set(F::PlayLength, length());
        }
    }
    return out;
}

TagMappingResult GetVelmoraAudioFileData_FromRawFile(const std::filesystem::path& file,
                                                     TagMappingInput in) {
    const HeadAndTail buffers = LoadHeaderAndFooter(file);
    if (in.fileName.empty())
        in.fileName = file.filename().string();
    // Measured once, and only when a tag asks for it.
    auto measured = std::make_shared<std::optional<AudioLength>>();
    if (!in.lengthText) {
        // Mode "ALL" can ask for the length three times. The shared optional keeps the first
        // result for each later call and for the check after the mapping.
        in.lengthText = [measured, file] {
            if (!*measured)
                *measured = GetLengthOfAudioFile(file);
            return (*measured)->text;
        };
    }
    TagMappingResult out = mapTagsToRecord(in, buffers);
    // The optional is still empty when no tag asked for the length or the caller brought its own
    // lengthText; no failure is reported then.
    if (*measured && !(*measured)->ok)
        out.comment = kCantOpenAudioFile;
    return out;
}

AlbumAndIsrc DisplayAlbumAndISRCtag(const std::filesystem::path& file) {
    const ID3TagRecord tag = GetID3V1Data(file, nullptr);
    return {platform::cutChars(tag.comment, 12), tag.album};
}

TagPanelAction tagPanelAction(TagPanel panel) {
    switch (panel) {
    case TagPanel::KnNolvo:
        return {"FILENAME", true, false, {}};
    case TagPanel::Velmora:
        return {"VELMORA", false, false, {}};
    case TagPanel::Id3:
        return {"ID3", false, false, {}};
    case TagPanel::Gold:
        return {"GOLD", true, false, {}};
    case TagPanel::Cart:
        return {"CART", false, true, {}};
    case TagPanel::Bwf:
        // nullopt leaves the save permission as it is, where false would withdraw it.
        return {{}, std::nullopt, false, kBwfNotSupported};
    }
    return {};
}

} // namespace common
