#pragma once

#include "common/VelmoraAudioRecord.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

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

} // namespace kestrane::library
