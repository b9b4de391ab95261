/*
 * Turns the tag and length readers of the common library into optional answers, and keeps such
 * answers per file so that a later reader can reuse them. TagReaderInspector holds no state and
 * goes to the file on each call. ReadAheadProbe wraps another probe: five of its queries pass
 * through answer(), which finds the file's entry with answersFor() and asks the source just once
 * per slot. Calling handOver() between the two threads makes the next lookup of each file compare
 * its change stamp first.
 */
#include "main/library/AudioFileProbe.h"

#include "common/AudioLength.h"
#include "common/BsiAudioVault.h"
#include "common/CartChunk.h"
#include "common/CartFileName.h"
#include "common/Id3Tag.h"
#include "common/TagMapping.h"

#include "platform/Files.h"

namespace kestrane::library {

namespace fs = std::filesystem;

std::optional<std::int64_t> TagReaderInspector::lengthMs(const fs::path& path) {
    const common::AudioLength length = common::GetLengthOfAudioFile(path);
    if (!length.ok)
        return std::nullopt;
    return length.milliseconds;
}

std::optional<AudioFileProbe::TitleArtist> TagReaderInspector::id3v1(const fs::path& path) {
    const common::ID3TagRecord tag = common::GetID3V1Data(path, nullptr);
    // A tag with both fields blank counts as no tag; with one filled, the pair is returned and the
    // other string is empty.
    if (tag.title.empty() && tag.artist.empty())
        return std::nullopt;
    return TitleArtist{tag.title.str(), tag.artist.str()};
}

std::optional<AudioFileProbe::BsiData> TagReaderInspector::bsi(const fs::path& path) {
    common::BSIRecord r;
    if (!common::GetBSIData(path, r))
        return std::nullopt;
    return BsiData{r.title.str(), r.artist.str(),    r.intro.str(),
                   r.extro.str(), r.startDate.str(), r.killDate.str()};
}

std::optional<AudioFileProbe::CartChunkData> TagReaderInspector::cartChunk(const fs::path& path) {
    common::cartchunkrecord r;
    if (!common::GetCartChunkByReference(path, r))
        return std::nullopt;
    return CartChunkData{r.Title.str(), r.Artist.str(), r.Category.str(), r.StartDate.str(),
                         r.EndDate.str()};
}

std::optional<AudioFileProbe::TitleArtist> TagReaderInspector::audioVault(const fs::path& path) {
    TitleArtist t;
    if (!common::GetAudiovaultData(path, t.title, t.artist))
        return std::nullopt;
    return t;
}

bool TagReaderInspector::hasId3v1Tag(const fs::path& path) {
    return common::TestForAudioFormats(path).id3v1;
}

common::VelmoraAudioRecord TagReaderInspector::rawFileRecord(const fs::path& path) {
    common::TagMappingInput in;
    in.mode = "ALL";
    // The path is captured by value, so the callback stays valid wherever the mapping input is
    // moved. It gets a bare name, which is joined to the file's folder to give a path that can be
    // opened for measuring.
    in.parseFilename = [path](std::string_view fileName) -> std::optional<common::ParsedFileName> {
        const auto measure = [](const fs::path& p) -> std::optional<std::int64_t> {
            const common::AudioLength length = common::GetLengthOfAudioFile(p);
            if (!length.ok)
                return std::nullopt;
            return length.milliseconds;
        };
        const common::filenamedatarecord r =
            common::ParseFilename(path.parent_path() / std::string(fileName), measure);
        return common::ParsedFileName{r.cart, r.title,     r.text,     r.intro,  r.extro,
                                      r.type, r.startDate, r.killDate, r.runtime};
    };
    return common::GetVelmoraAudioFileData_FromRawFile(path, std::move(in)).record;
}

void ReadAheadProbe::handOver() {
    for (auto& [path, answers] : answers_)
        answers.stampChecked = false;
}

// Entries are keyed by the path's text, so two spellings of one path are kept apart. A new entry
// takes its stamp before any question is asked, so a change during reading shows up at the later
// comparison.
ReadAheadProbe::Answers& ReadAheadProbe::answersFor(const fs::path& path) {
    auto [it, added] = answers_.try_emplace(path.string());
    Answers& answers = it->second;
    if (added) {
        answers.stamp = platform::fileChangeStamp(path);
    } else if (!answers.stampChecked) {
        const auto now = platform::fileChangeStamp(path);
        // A stamp still at its default value proves nothing, so even two equal ones discard the
        // answers.
        if (now != answers.stamp || now == decltype(now){}) {
            answers = Answers{};
            answers.stamp = now;
        }
        answers.stampChecked = true;
    }
    return answers;
}

// The outer optional says whether the question was asked, the inner one what came back. An
// unmeasurable file stores a filled slot holding nullopt, so a second lengthMs() returns nullopt
// without asking the source again.
template <class T, class Ask>
T ReadAheadProbe::answer(const fs::path& path, std::optional<T> Answers::*slot, Ask ask) {
    std::optional<T>& kept = answersFor(path).*slot;
    if (!kept)
        kept = ask();
    return *kept;
}

std::optional<std::int64_t> ReadAheadProbe::lengthMs(const fs::path& path) {
    return answer(path, &Answers::length, [&] { return source_.lengthMs(path); });
}

std::optional<AudioFileProbe::TitleArtist> ReadAheadProbe::id3v1(const fs::path& path) {
    return answer(path, &Answers::id3v1, [&] { return source_.id3v1(path); });
}

std::optional<AudioFileProbe::BsiData> ReadAheadProbe::bsi(const fs::path& path) {
    return answer(path, &Answers::bsi, [&] { return source_.bsi(path); });
}

std::optional<AudioFileProbe::CartChunkData> ReadAheadProbe::cartChunk(const fs::path& path) {
    return answer(path, &Answers::cartChunk, [&] { return source_.cartChunk(path); });
}

std::optional<AudioFileProbe::TitleArtist> ReadAheadProbe::audioVault(const fs::path& path) {
    return answer(path, &Answers::audioVault, [&] { return source_.audioVault(path); });
}

// Not remembered: each call goes to the source, as does rawFileRecord().
bool ReadAheadProbe::hasId3v1Tag(const fs::path& path) {
    return source_.hasId3v1Tag(path);
}

common::VelmoraAudioRecord ReadAheadProbe::rawFileRecord(const fs::path& path) {
    return source_.rawFileRecord(path);
}

} // namespace kestrane::library
