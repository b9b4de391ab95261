/*
 * Builds a small playable station on disk: tone carts as WAV files, a week schedule that repeats
 * one hour's pattern, the hourly automation lists and marker files. Times are turned into whole
 * tenths of a second before they are added or printed, so the schedule and the cart names agree.
 * createDemoStation drives the rest and checks its target names before it writes the first file.
 * stationFileIn is a separate test of whether a root already holds something other than the audio
 * editor's own files.
 */
#include "utilities/demostation/DemoStation.h"

#include "common/CartFileName.h"
#include "main/schedules/AirSchedule.h"
#include "main/schedules/SchedRecord.h"
#include "main/schedules/WeekScheduleStore.h"
#include "platform/Files.h"

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <span>
#include <system_error>

namespace kestrane::demo {
namespace {

// Pads to at least two digits and never cuts: 7 gives "07", 123 gives "123".
std::string twoFigures(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

// "mm:ss.t" of whole tenths.
std::string runtimeText(int tenths) {
    // For 460 tenths: 460 / 600 is 0 minutes, 46 % 60 is 46 seconds, 460 % 10 is 0, giving
    // "00:46.0".
    return twoFigures(tenths / 600) + ":" + twoFigures(tenths / 10 % 60) + "." +
           std::to_string(tenths % 10);
}

// "hh:mm:ss.t" of tenths since midnight.
std::string startText(int tenths) {
    // For 469440 tenths the hour is 13 and 1440 remain, which gives "13:02:24.0".
    return twoFigures(tenths / 36000) + ":" + runtimeText(tenths % 36000);
}

int tenthsOf(double seconds) {
    return static_cast<int>(std::lround(seconds * 10.0));
}

// Always returns false, so a caller can report and leave in one statement. A null error pointer
// drops the text.
bool fail(std::string* error, const std::string& text) {
    if (error)
        *error = text;
    return false;
}

} // namespace

bool writeToneWav(const fs::path& path, const ToneSpec& audioSpec, std::string* error) {
    std::error_code ec;
    // The result is not looked at here: if the folder could not be made, sf_open below fails and
    // reports it.
    fs::create_directories(path.parent_path(), ec);
    SF_INFO info{};
    info.samplerate = audioSpec.sampleRate;
    info.channels = audioSpec.channels;
    // Any depth other than 8 or 24 is written as 16 bit. The samples are handed over as shorts in
    // each case and libsndfile converts them.
    const int sub = audioSpec.bits == 8
                        ? SF_FORMAT_PCM_U8
                        : (audioSpec.bits == 24 ? SF_FORMAT_PCM_24 : SF_FORMAT_PCM_16);
    info.format = SF_FORMAT_WAV | sub;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f)
        return fail(error, "cannot write " + path.string() + ": " + sf_strerror(nullptr));
    const auto frames =
        static_cast<std::size_t>(std::llround(audioSpec.seconds * audioSpec.sampleRate));
    const auto channels = static_cast<std::size_t>(audioSpec.channels);
    constexpr double kTwoPi = 6.283185307179586;
    // Written in blocks, so a long tone needs little memory.
    std::vector<short> block(4096 * channels);
    // Counts frames, not samples. A 46 second tone at 44100 Hz has 2028600 frames: 495 full blocks
    // and a last one of 1080.
    std::size_t done = 0;
    bool ok = true;
    while (done < frames && ok) {
        const std::size_t n = std::min<std::size_t>(4096, frames - done);
        for (std::size_t i = 0; i < n; ++i) {
            // Time comes from the frame's place in the whole tone, not in the block, so the wave
            // runs on without a click where blocks meet.
            const double t = static_cast<double>(done + i) / audioSpec.sampleRate;
            const double v = audioSpec.frequency > 0
                                 ? audioSpec.amplitude * std::sin(kTwoPi * audioSpec.frequency * t)
                                 : 0.0;
            // An amplitude of 1 is full scale; the 0.3 used for carts peaks at 9830.
            const auto s = static_cast<short>(std::lround(v * 32767.0));
            for (std::size_t c = 0; c < channels; ++c)
                block[i * channels + c] = s;
        }
        ok = sf_writef_short(f, block.data(), static_cast<sf_count_t>(n)) ==
             static_cast<sf_count_t>(n);
        done += n;
    }
    // Closed on success and failure alike, before the result is reported.
    sf_close(f);
    if (!ok)
        return fail(error, "cannot write " + path.string());
    return true;
}

// Both the check in createDemoStation and the write in writeToneCart take the name from here. It
// must depend on the cart alone, or the name checked would differ from the name written.
std::string toneCartFileName(const ToneCart& cart) {
    common::DirectoryInfo e;
    e.Cart = cart.cart;
    e.Title = cart.title;
    e.Text = cart.artist;
    e.Runtime = runtimeText(tenthsOf(cart.seconds));
    e.Intro = "00.0";
    e.Extro = "00.0";
    e.Type = cart.type;
    e.StartDate = std::to_string(common::kDefaultStartDay);
    e.KillDate = std::to_string(common::kDefaultKillDay);
    e.Flag = "0";
    e.Path = "x.wav";
    return common::DirinfoToFilename(e);
}

// Returns the path written, or an empty path on failure with the reason in error.
fs::path writeToneCart(const fs::path& libraryFolder, const ToneCart& cart, std::string* error) {
    const std::string name = toneCartFileName(cart);
    if (name.empty() || !platform::isSafeFileName(name)) {
        fail(error, "no file name for cart " + cart.cart);
        return {};
    }
    const fs::path path = libraryFolder / name;
    ToneSpec tone;
    tone.seconds = cart.seconds;
    tone.sampleRate = cart.sampleRate;
    tone.channels = cart.channels;
    tone.frequency = cart.frequency;
    tone.amplitude = 0.3;
    if (!writeToneWav(path, tone, error))
        return {};
    return path;
}

// Lengths and pattern belong together: 6 + 3 * 46 is 144 seconds. A longer cart would make the
// last round overrun the hour and be cut short.
DemoStationSpec defaultDemoStation() {
    DemoStationSpec audioSpec;
    audioSpec.carts = {
        {"1001", "Kestrane Demo Station ID", "Kestrane-Ombrix", "O", 6.0, 880.0},
        {"2001", "Tone in A", "Demo Tones", "M", 46.0, 440.0},
        {"2002", "Tone in C sharp", "Demo Tones", "M", 46.0, 554.37},
        {"2003", "Tone in E", "Demo Tones", "M", 46.0, 659.25},
    };
    // 25 rounds of 144 seconds: exactly one hour, 100 events.
    audioSpec.hourPattern = {"1001", "2001", "2002", "2003"};
    return audioSpec;
}

std::string demoWeekScheduleBytes(const DemoStationSpec& audioSpec) {
    // Holds pointers into audioSpec.carts, valid for this call. If two carts share a number, the
    // later one is used.
    std::map<std::string, const ToneCart*> byNumber;
    for (const auto& c : audioSpec.carts)
        byNumber[c.cart] = &c;

    // One hour of events: the pattern repeated while it fits the hour and the 100 positions.
    struct Event {
        const ToneCart* cart;
        int offsetTenths;
    };
    std::vector<Event> hour;
    int offset = 0;
    constexpr int kHourTenths = 36000;
    for (std::size_t i = 0; !audioSpec.hourPattern.empty() && hour.size() < schedules::kHourEvents;
         ++i) {
        const auto it = byNumber.find(audioSpec.hourPattern[i % audioSpec.hourPattern.size()]);
        // An unknown cart number ends the hour at that point; it is not skipped.
        if (it == byNumber.end())
            break;
        const int length = tenthsOf(it->second->seconds);
        // An event may end exactly on the hour: the default's hundredth starts at 35540 and ends
        // at 36000.
        if (length <= 0 || offset + length > kHourTenths)
            break;
        hour.push_back({it->second, offset});
        offset += length;
    }

    std::string bytes(schedules::kSchedFileSize, '\0');
    for (int slot = 1; slot <= schedules::kWeekSlots; ++slot) {
        schedules::SchedRecord r;
        // Slots count from 1, 100 to an hour and 2400 to a day. Slot 2506 gives inWeek 2505:
        // second day, hour 1, position 5.
        const int inWeek = slot - 1;
        const int hourOfDay = inWeek % 2400 / 100;
        const int n = inWeek % 100; // 0-based position in the hour
        // Slots past the scheduled days or the hour's last event keep a default record, which is
        // still written so that each slot has one.
        if (slot <= schedules::kSchedDays * 2400 && n < static_cast<int>(hour.size())) {
            const Event& e = hour[static_cast<std::size_t>(n)];
            // Position 5 of the default hour is cart 2001 in the second round, offset 1440 + 60 =
            // 1500. In hour 1 that makes 37500 tenths, "01:02:30.0".
            r.startText = startText(hourOfDay * kHourTenths + e.offsetTenths);
            r.cartNo = e.cart->cart;
            r.title = e.cart->title;
            r.runTime = runtimeText(tenthsOf(e.cart->seconds));
            r.intro = "00.0";
            r.extro = "00.0";
            r.eventType = e.cart->type;
        }
        schedules::writeSchedRecord(
            r, std::span<char, schedules::SchedRecord::kSize>(
                   bytes.data() + static_cast<std::size_t>(inWeek) * schedules::SchedRecord::kSize,
                   schedules::SchedRecord::kSize));
    }
    return bytes;
}

// An empty result means nothing of a station was found. Otherwise it is the first such file met,
// or the root itself when it is no folder or cannot be read through.
fs::path stationFileIn(const fs::path& root) {
    // What the audio editor makes when it first starts on a PC: folders, the files of its work
    // folders and its own settings in the setup folder. None of it is a station.
    static const std::set<std::string> kEditorWorkFolders{"TempFls", "TempBedFiles",
                                                          "TempMixFiles"};
    static const std::set<std::string> kEditorSettings{"TempMix.txt", "ProdEditorPathToAudio.txt",
                                                       "PathtoUpdateCommands", "HalvexComPort.txt",
                                                       "SilenceLevel.txt"};
    std::error_code ec;
    if (!fs::exists(root, ec))
        return {};
    if (!fs::is_directory(root, ec))
        return root; // a file where the root belongs: nothing is made over it
    fs::recursive_directory_iterator it(root, fs::directory_options::none, ec);
    if (ec)
        return root; // a root that cannot be read is taken as a station's
    for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec)
            return root;
        const fs::path& path = it->path();
        const fs::path inRoot = path.lexically_relative(root);
        const std::string top = inRoot.begin()->string();
        if (it->is_directory(ec)) {
            // Only a work folder directly under the root is passed over with its contents; one of
            // the same name deeper down is searched.
            if (it.depth() == 0 && kEditorWorkFolders.count(top))
                it.disable_recursion_pending();
            continue;
        }
        // Depth 1 means directly inside the setup folder, so a file with a settings name in a
        // subfolder still counts as a station's.
        if (it.depth() == 1 && top == "KestraneSetup" &&
            kEditorSettings.count(path.filename().string()))
            continue;
        return path;
    }
    // A failed increment also turns the iterator into the end iterator, so the loop can stop with
    // ec set and its own check not reached.
    return ec ? root : fs::path{};
}

bool createDemoStation(const fs::path& root, const DemoStationSpec& audioSpec, std::string* error) {
    std::error_code ec;
    const fs::path setup = root / "KestraneSetup";
    std::vector<std::string> markers{"Windows 10 Selection.txt", "DoNotMessage.txt"};
    if (audioSpec.playOnStart)
        markers.push_back("Play On Start.txt");

    // Every file the station is made of, checked before the first is written: a file of the
    // same name already there is the station's own, and is kept.
    std::vector<fs::path> files{root / "KestraneSchdl" / schedules::kSchedFileName,
                                setup / "AirSched.txt", setup / "AirSchedNames.txt"};
    for (const auto& cart : audioSpec.carts)
        files.push_back(root / "Library" / toneCartFileName(cart));
    for (const auto& m : markers)
        files.push_back(setup / m);
    for (const auto& file : files)
        if (fs::exists(fs::symlink_status(file, ec)))
            return fail(error, file.string() + " is there already: the demo station is not made "
                                               "over a station's own files");
    for (const char* folder : {"KestraneSetup", "KestraneSchdl", "Library"})
        if (!fs::create_directories(root / folder, ec) && ec)
            return fail(error, "cannot create " + (root / folder).string() + ": " + ec.message());

    for (const auto& cart : audioSpec.carts)
        if (writeToneCart(root / "Library", cart, error).empty())
            return false;

    // A local string, because error may be null while the platform calls are given a place for
    // their reason.
    std::string why;
    if (!platform::atomicWrite(root / "KestraneSchdl" / schedules::kSchedFileName,
                               demoWeekScheduleBytes(audioSpec), &why))
        return fail(error, why);

    // Every hour of the week automated.
    std::vector<std::string> types(schedules::kAirSchedHours, "A");
    std::vector<std::string> names(schedules::kAirSchedHours,
                                   schedules::GetAirSchedDescription("A", {}));
    if (!platform::writeTextLines(setup / "AirSched.txt", types, &why) ||
        !platform::writeTextLines(setup / "AirSchedNames.txt", names, &why))
        return fail(error, why);

    // Markers come last, after the carts and schedules they accompany have been written.
    for (const auto& m : markers)
        if (!platform::writeMarker(setup / m, &why))
            return fail(error, why);
    return true;
}

} // namespace kestrane::demo
