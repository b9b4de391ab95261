#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A small station made from nothing: generated tone carts under coded names in the library
// folder, a week schedule whose every hour is automated, and the start markers, so that a
// newcomer's first start plays at once. Tests build their stations with the same generator.
namespace kestrane::demo {

namespace fs = std::filesystem;

// A tone as PCM WAV: a sine at `frequency` (0: silence) of `seconds`.
struct ToneSpec {
    double seconds = 1.0;
    int sampleRate = 44100;
    int channels = 2;
    int bits = 16;             // 8, 16 or 24
    double frequency = 1000.0; // 0 gives silence
    double amplitude = 0.5;    // of full scale
};

// Writes the tone through libsndfile, creating the file's folder. False (with the reason in
// `error`) when the file could not be written.
bool writeToneWav(const fs::path& path, const ToneSpec& audioSpec, std::string* error = nullptr);

// One cart of a generated library.
struct ToneCart {
    std::string cart; // cart number, at most 8 characters
    std::string title;
    std::string artist;
    std::string type = "M";
    double seconds = 10.0;
    double frequency = 440.0;
    int sampleRate = 44100;
    int channels = 1;
};

// The cart's coded file name: cart+title+artist+00.0+00.0+type+dates+0+runtime+.wav.
std::string toneCartFileName(const ToneCart& cart);
// Writes the cart's tone into `libraryFolder` under its coded name; the path, or empty.
fs::path writeToneCart(const fs::path& libraryFolder, const ToneCart& cart,
                       std::string* error = nullptr);

struct DemoStationSpec {
    std::vector<ToneCart> carts;
    // The carts of every hour, in order; repeated until the hour is full (at most 100 events,
    // at most an hour of audio).
    std::vector<std::string> hourPattern;
    bool playOnStart = true;
};

// The newcomer's station: a station ID and three "songs" of plain tones, one hour of them in
// every hour of the week.
DemoStationSpec defaultDemoStation();

// The week schedule file "PCSched.kst" (17000 records) with the pattern in every hour of the
// week, each event's start time counted from the top of its hour.
std::string demoWeekScheduleBytes(const DemoStationSpec& audioSpec);

// A file under `root` that shows a station lives there, or empty when the root holds none (it
// is missing, or holds only empty folders and what the audio editor makes on its own first
// start: its work folders' files and its own settings). Any other file counts, so a library
// holding audio is a station even before the main program has run.
fs::path stationFileIn(const fs::path& root);

// Creates the station under `root` (which should not hold a station yet): the library, the
// week schedule, every hour of the air schedule "A" (automated), "Play On Start.txt", and the
// markers that keep the first start from stopping at questions meant for an installer
// ("Windows 10 Selection.txt", "DoNotMessage.txt"). Writes nothing when one of those files is
// there already: the station's own files are never replaced. False with the reason in `error`.
bool createDemoStation(const fs::path& root, const DemoStationSpec& audioSpec,
                       std::string* error = nullptr);

} // namespace kestrane::demo
