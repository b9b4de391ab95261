#pragma once

#include "common/VelmoraAudioRecord.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

// What the naming of library files needs to know about a file's contents: its play length
// and the title, artist and dates other systems' tags carry. Every call opens the file; the
// naming calls them only for names that do not already say everything.
namespace kestrane::library {

class AudioFileProbe {
public:
    struct TitleArtist {
        std::string title;
        std::string artist;
    };
    // Data of the tags BSI systems write: intro and extro as "ss.t", dates month/day/year.
    struct BsiData {
        std::string title, artist, intro, extro, startDate, killDate;
    };
    // A broadcast-wave "cart" chunk: dates month/day/year.
    struct CartChunkData {
        std::string title, artist, category, startDate, endDate;
    };

    virtual ~AudioFileProbe() = default;

    // Play length in milliseconds; nullopt when the file cannot be opened or measured.
    virtual std::optional<std::int64_t> lengthMs(const std::filesystem::path& path) = 0;
    // The ID3v1 tag's title and artist; nullopt when the file carries no ID3v1 tag.
    virtual std::optional<TitleArtist> id3v1(const std::filesystem::path& path) = 0;
    virtual std::optional<BsiData> bsi(const std::filesystem::path& path) = 0;
    virtual std::optional<CartChunkData> cartChunk(const std::filesystem::path& path) = 0;
    // Title and artist AudioVAULT systems store at the end of a file.
    virtual std::optional<TitleArtist> audioVault(const std::filesystem::path& path) = 0;

    // Whether the file ends in an ID3v1 tag (the tag-kind test of the library manager).
    virtual bool hasId3v1Tag(const std::filesystem::path& path) = 0;
    // The cart data record filled from every source a raw file offers (ID3v1, GoldDisk text
    // tags, cart chunk), later sources overriding earlier ones.
    virtual common::VelmoraAudioRecord rawFileRecord(const std::filesystem::path& path) = 0;
};

// The station's tag readers and audio-length reader.
class TagReaderInspector final : public AudioFileProbe {
public:
    std::optional<std::int64_t> lengthMs(const std::filesystem::path& path) override;
    std::optional<TitleArtist> id3v1(const std::filesystem::path& path) override;
    std::optional<BsiData> bsi(const std::filesystem::path& path) override;
    std::optional<CartChunkData> cartChunk(const std::filesystem::path& path) override;
    std::optional<TitleArtist> audioVault(const std::filesystem::path& path) override;
    bool hasId3v1Tag(const std::filesystem::path& path) override;
    common::VelmoraAudioRecord rawFileRecord(const std::filesystem::path& path) override;
};

// The answers of a probe for files read ahead of their naming: a worker asks them (the files
// opened and measured off the window thread), then the window thread names the files from the
// same answers without opening them again. A file changed since it was read ahead (its size or
// times) is asked of the probe again. Used by one thread at a time: the worker hands it over
// when it has ended.
class ReadAheadProbe final : public AudioFileProbe {
public:
    explicit ReadAheadProbe(AudioFileProbe& source) : source_(source) {}

    // From here on the answers are read on another thread: each file is looked at once more
    // before its answers count.
    void handOver();

    std::optional<std::int64_t> lengthMs(const std::filesystem::path& path) override;
    std::optional<TitleArtist> id3v1(const std::filesystem::path& path) override;
    std::optional<BsiData> bsi(const std::filesystem::path& path) override;
    std::optional<CartChunkData> cartChunk(const std::filesystem::path& path) override;
    std::optional<TitleArtist> audioVault(const std::filesystem::path& path) override;
    bool hasId3v1Tag(const std::filesystem::path& path) override;
    common::VelmoraAudioRecord rawFileRecord(const std::filesystem::path& path) override;

private:
    struct Answers {
        std::array<std::int64_t, 5> stamp{};
        bool stampChecked = true;
        std::optional<std::optional<std::int64_t>> length;
        std::optional<std::optional<TitleArtist>> id3v1, audioVault;
        std::optional<std::optional<BsiData>> bsi;
        std::optional<std::optional<CartChunkData>> cartChunk;
    };
    // The file's answers so far; none when it changed since they were asked.
    Answers& answersFor(const std::filesystem::path& path);
    template <class T, class Ask>
    T answer(const std::filesystem::path& path, std::optional<T> Answers::*slot, Ask ask);

    AudioFileProbe& source_;
    std::unordered_map<std::string, Answers> answers_;
};

} // namespace kestrane::library
