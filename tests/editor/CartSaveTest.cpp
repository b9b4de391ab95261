#include "editor/CartSave.h"

#include "common/AudioLength.h"
#include "common/PcmFrameReader.h"
#include "editor/MpegJobs.h"
#include "platform/Files.h"
#include "platform/audio/AudioFile.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ShortLink.h"
#include "tests/support/TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace cartsavetest {

namespace {

namespace fs = std::filesystem;
using halvex::CartBoxes;
using halvex::CartSave;

struct Log final : halvex::ConversionLog {
    void logConversionError(const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
};

const std::string kMustShowName =
    "1234+Song+Artist[12]+05.0+03.5+M+01_01_2000+12_31_2020+0+03_25_4+.mp3";

CartBoxes mustShowBoxes() {
    CartBoxes b;
    b.cart = "1234";
    b.title = "Song";
    b.text = "Artist";
    b.categories = "12";
    b.type = "M";
    b.intro = "05.0";
    b.extro = "03.5";
    b.killDate = "12/31/2020";
    b.runtime = "03:25.4";
    return b;
}

std::vector<std::string> filesIn(const fs::path& folder) {
    return platform::listPlainFiles(folder);
}

// An edit session's file (a 2-second tone, 22.05 kHz mono: every save resamples it) and the
// editor's folders under its data root, where save paths count as the station spells them.
struct SaveRig {
    testsupport::TempDataRoot root;
    platform::ScriptedDialogs dialogs;
    Log log;
    platform::Registry registry{root.path() / "registry.ini"};
    CartSave save{dialogs, log, registry};
    halvex::SavePlaces places;
    fs::path source;
    common::PcmFrameReader reader;

    // `finalPathLength`: the library folder's name pads the path of the must-show cart there to
    // that many characters as the station spells it ("C:\Velmora\Ombrix\AAA...\1234+...").
    explicit SaveRig(std::size_t finalPathLength = 0) {
        places.dataRoot = root.dataRoot();
        const std::size_t fixed = common::kStationDataRoot.size() + 2 + kMustShowName.size();
        places.library =
            places.dataRoot /
            (finalPathLength ? std::string(finalPathLength - fixed, 'A') : std::string("Library"));
        places.temp = places.dataRoot / "TempFls";
        places.updateCommands = places.dataRoot / "UpdateCommands";
        for (const auto& f : {places.library, places.temp, places.updateCommands})
            fs::create_directories(f);
        source = root.path() / "edit.wav";
        testsupport::writeToneWav(source, {.seconds = 2.0, .sampleRate = 22050, .channels = 1});
        std::string error;
        EXPECT_TRUE(reader.open(source, &error)) << error;
    }

    halvex::SaveSource selection(std::string displayed = {}) {
        return {&reader, 0, reader.totalFrames(), false, std::move(displayed)};
    }

    // Starts the save and waits (generously) for its end; the saved file, empty when none.
    std::optional<fs::path> run(const CartBoxes& boxes, std::string displayed = {}) {
        if (!save.saveFile(boxes, selection(std::move(displayed)), places))
            return std::nullopt;
        return ended();
    }
    // "Save as" into `chosen` in `format`, waited for like `run`.
    std::optional<fs::path> runAs(const fs::path& chosen, const common::WaveFormatRecord& format) {
        if (!save.saveAs(chosen, format, selection(), places))
            return std::nullopt;
        return ended();
    }
    std::optional<fs::path> ended() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            if (auto done = save.poll())
                return done->empty() ? std::nullopt : done;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ADD_FAILURE() << "the save did not end";
        return std::nullopt;
    }
};

std::uint16_t formatTagOf(const fs::path& file) {
    common::PcmWaveInfo info;
    std::string error;
    EXPECT_TRUE(common::readWaveHeader(file, info, &error)) << error;
    return info.formatTag;
}

TEST(CartSave, SavesTheCartIntoTheLibraryInTheFormatWithItsCommand) {
    struct Case {
        common::WaveFormatRecord format;
        std::uint16_t tag;
        std::string extension;
    };
    const Case cases[] = {
        {common::mpegLayer3Format(44100, 128, 2), common::kWaveFormatMpegLayer3, ".mp3"},
        {common::mpegLayer2Format(48000, 192, 2), common::kWaveFormatMpeg, ".mp2"},
        {common::pcmFormat(44100, 16, 2), common::kWaveFormatPcm, ".wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        SaveRig rig;
        rig.save.setFormat(c.format);
        const auto saved = rig.run(mustShowBoxes());
        ASSERT_TRUE(saved);
        const std::string name = kMustShowName.substr(0, kMustShowName.size() - 4) + c.extension;
        EXPECT_EQ(*saved, rig.places.library / name);
        EXPECT_EQ(formatTagOf(*saved), c.tag);
        const auto length = common::GetLengthOfAudioFile(*saved);
        EXPECT_TRUE(length.ok);
        EXPECT_NEAR(length.milliseconds, 2000, 100);
        EXPECT_EQ(filesIn(rig.places.updateCommands), std::vector<std::string>{"NEW-" + name});
        EXPECT_EQ(fs::file_size(rig.places.updateCommands / ("NEW-" + name)), 0u);
        EXPECT_TRUE(filesIn(rig.places.temp).empty()) << "no temp file stays";
        EXPECT_TRUE(rig.log.lines.empty());
    }
}

// Every MPEG cart Halvex writes decodes from its first sample: the encoder's delay and padding
// are said in the file (the info frame of its layer), so a tone that begins at the selection's
// first frame begins in the decoded cart at its first frame, sample for sample, and ends where
// the selection ended. The library carts of either layer, of either channel count, and the
// plain MP3 of "Save as MPEG File".
TEST(CartSave, MpegCartsDecodeFromTheSelectionsFirstSampleToItsLast) {
    struct Case {
        const char* what;
        std::optional<common::WaveFormatRecord> format; // none: "Save as MPEG File"
        int rate;
        int channels;
    };
    const Case cases[] = {
        {"layer 3 stereo", common::mpegLayer3Format(44100, 128, 2), 44100, 2},
        {"layer 3 mono", common::mpegLayer3Format(44100, 64, 1), 44100, 1},
        {"layer 2 stereo", common::mpegLayer2Format(44100, 192, 2), 44100, 2},
        {"layer 2 mono, 48 kHz", common::mpegLayer2Format(48000, 64, 1), 48000, 1},
        {"layer 2 at the smallest frame", common::mpegLayer2Format(48000, 32, 1), 48000, 1},
        {"Save as MPEG File", std::nullopt, 44100, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SaveRig rig;
        const testsupport::ToneSpec tone{
            .seconds = 1.5, .sampleRate = c.rate, .channels = c.channels, .frequency = 440.0};
        testsupport::writeToneWav(rig.source, tone);
        std::string error;
        ASSERT_TRUE(rig.reader.open(rig.source, &error)) << error;
        fs::path saved;
        if (c.format) {
            rig.save.setFormat(*c.format);
            const auto done = rig.runAs(rig.places.library / "tone", *c.format);
            ASSERT_TRUE(done);
            saved = *done;
        } else {
            saved = rig.places.library / "tone.mp3";
            halvex::FileJob job;
            job.startEncode(rig.source, saved);
            const auto result = job.take();
            ASSERT_TRUE(result.ok) << result.error;
        }
        auto opened = platform::audio::openAudioFile(saved);
        ASSERT_TRUE(opened.decoder) << opened.error;
        std::vector<float> decoded;
        std::vector<float> block(2 * 4096);
        for (int n; (n = opened.decoder->read(block.data(), 4096)) > 0;)
            for (int i = 0; i < n; ++i)
                decoded.push_back(block[static_cast<std::size_t>(2 * i)]);
        const auto frames = static_cast<std::size_t>(std::lround(tone.seconds * c.rate));
        EXPECT_EQ(decoded.size(), frames) << "the selection's length, no more";
        EXPECT_EQ(opened.decoder->info().frames, static_cast<std::int64_t>(frames));
        // The leading silence: samples before the first one above -60 dB.
        const auto loud = std::find_if(decoded.begin(), decoded.end(),
                                       [](float v) { return std::fabs(v) > 0.001f; });
        ASSERT_NE(loud, decoded.end());
        const double silenceMs = static_cast<double>(loud - decoded.begin()) * 1000.0 / c.rate;
        EXPECT_LT(silenceMs, 0.05) << "leading silence";
        // Where the decoded tone matches the written one best: no shift at all.
        std::vector<double> want;
        for (std::size_t i = 2000; i < 6000; ++i)
            want.push_back(0.5 * std::sin(2 * M_PI * 440.0 * static_cast<double>(i) / c.rate));
        const auto mismatch = [&](int shift) {
            double e = 0;
            for (std::size_t i = 0; i < want.size(); ++i)
                e += std::pow(decoded[2000 + i + static_cast<std::size_t>(shift)] - want[i], 2);
            return e;
        };
        int best = 0;
        double least = mismatch(0);
        for (int shift = 1; shift < 1200; ++shift)
            if (const double e = mismatch(shift); e < least) {
                least = e;
                best = shift;
            }
        EXPECT_EQ(best, 0) << "samples of the encoder's before the sound";
        // The tone sounds to the end: the last 10 ms are not silent.
        const auto tail = decoded.end() - c.rate / 100;
        EXPECT_GT(*std::max_element(tail, decoded.end()), 0.3f);
        const auto length = common::GetLengthOfAudioFile(saved);
        EXPECT_TRUE(length.ok);
        EXPECT_NEAR(length.milliseconds, 1500, 1) << "the library counts the same length";
    }
}

TEST(CartSave, SavingTheSameCartAgainReplacesItAndSaysRen) {
    SaveRig rig;
    ASSERT_TRUE(rig.run(mustShowBoxes()));
    fs::remove(rig.places.updateCommands / ("NEW-" + kMustShowName));
    rig.dialogs.answers = {true}; // the library's file with this cart number goes
    const auto again = rig.run(mustShowBoxes());
    ASSERT_TRUE(again);
    EXPECT_EQ(filesIn(rig.places.library), std::vector<std::string>{kMustShowName});
    EXPECT_EQ(filesIn(rig.places.updateCommands), std::vector<std::string>{"REN-" + kMustShowName});
}

TEST(CartSave, RefusesBeforeWritingAnything) {
    struct Case {
        std::string what;
        CartBoxes boxes;
        std::string message;
    };
    CartBoxes illegal = mustShowBoxes();
    illegal.title = "So?ng";
    CartBoxes category = mustShowBoxes();
    category.categories = "1A";
    CartBoxes noCart = mustShowBoxes();
    noCart.cart = "  ";
    const Case cases[] = {
        {"illegal character", illegal, halvex::kIllegalNameMessage},
        {"music category", category,
         "The Music category field can not contain ... A,B,C,D,E,F,G,H,L,M, or S"},
        {"no cart number", noCart, "Please enter a cart number!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SaveRig rig;
        testsupport::TempDataRoot::writeFile(rig.places.library / ("1234+Old+x.mp3"), "old");
        EXPECT_FALSE(rig.run(c.boxes));
        EXPECT_TRUE(rig.dialogs.sawText(c.message));
        for (const auto& s : rig.dialogs.shown)
            EXPECT_NE(s.kind, platform::ScriptedDialogs::Shown::Kind::Question) << s.text;
        EXPECT_EQ(filesIn(rig.places.library), std::vector<std::string>{"1234+Old+x.mp3"});
        EXPECT_TRUE(filesIn(rig.places.temp).empty());
        EXPECT_TRUE(filesIn(rig.places.updateCommands).empty());
    }
}

// The limit counts a path under the data root as the station spells it ("C:\Velmora\Ombrix"
// and the part below), whatever folder the data root is here, and a path outside it (a folder
// reached through a short link) as it stands: either way 129 characters save and 130 are
// refused, for the library file and for its temp file, and the message names the folder and
// the lengths that were counted, the folder's and the name's adding up to the whole.
TEST(CartSave, PathOf129CharactersSavesAnd130IsRefused) {
    struct Case {
        const char* what;
        bool tempFile;  // the temp folder is padded, else the library folder
        bool underRoot; // the padded folder lies under the data root, else outside it
        std::size_t total;
    };
    const Case cases[] = {
        {"library file under the data root, 129", false, true, 129},
        {"library file under the data root, 130", false, true, 130},
        {"library file outside the data root, 129", false, false, 129},
        {"library file outside the data root, 130", false, false, 130},
        {"temp file under the data root, 129", true, true, 129},
        {"temp file under the data root, 130", true, true, 130},
        {"temp file outside the data root, 129", true, false, 129},
        {"temp file outside the data root, 130", true, false, 130},
    };
    const std::string nl = "\n\r";
    const std::size_t name = kMustShowName.size(); // the temp file's name (".TMP") is as long
    ASSERT_EQ(fs::path(kMustShowName).replace_extension(".TMP").string().size(), name);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SaveRig rig;
        testsupport::ShortLink link(rig.root.path());
        ASSERT_FALSE(link.path().empty());
        // The padded folder's path as counted, then the folder itself.
        const fs::path base = c.underRoot ? rig.places.dataRoot : link.path();
        const std::string baseText =
            c.underRoot ? std::string(common::kStationDataRoot) : link.path().string();
        const std::string pad(c.total - baseText.size() - 2 - name, 'P');
        const fs::path folder = base / pad;
        (c.tempFile ? rig.places.temp : rig.places.library) = folder;
        fs::create_directories(folder);
        const std::string shown = baseText + (c.underRoot ? "\\" : "/") + pad;

        const auto saved = rig.run(mustShowBoxes());
        const auto texts = rig.dialogs.texts();
        if (c.total <= 129) {
            ASSERT_TRUE(saved);
            EXPECT_EQ(*saved, rig.places.library / kMustShowName);
            EXPECT_TRUE(fs::exists(*saved));
            EXPECT_TRUE(texts.empty()) << texts.front();
            continue;
        }
        EXPECT_FALSE(saved);
        ASSERT_EQ(texts.size(), 1u);
        const std::string what = c.tempFile ? "temppath" : "filepath";
        EXPECT_EQ(texts[0],
                  std::string(c.tempFile ? "CAN NOT SAVE TEMP FILE!" : "CAN NOT SAVE FINAL FILE!") +
                      nl + nl + "The total save path is 130 characters long." + nl +
                      "The maximum path length is 129 characters." + nl + nl + "The " + what +
                      " is " + shown + nl + "The " + what + " is " + std::to_string(130 - name) +
                      " characters long." + nl + nl + "The filename is " + kMustShowName + nl +
                      "The filename is " + std::to_string(name) + " characters long." + nl + nl +
                      (c.tempFile ? "The filepath to the tempfile or filename must be shortened!"
                                  : "The filepath to the library or filename must be shortened!") +
                      nl + nl);
        EXPECT_TRUE(filesIn(rig.places.library).empty());
        EXPECT_TRUE(filesIn(rig.places.temp).empty());
        EXPECT_TRUE(filesIn(rig.places.updateCommands).empty());
    }
}

TEST(CartSave, TooLongPathWritesNothing) {
    SaveRig rig(200);
    EXPECT_FALSE(rig.run(mustShowBoxes()));
    EXPECT_TRUE(filesIn(rig.places.library).empty());
    EXPECT_TRUE(filesIn(rig.places.temp).empty());
    EXPECT_TRUE(filesIn(rig.places.updateCommands).empty());
}

TEST(CartSave, DuplicatesAnsweredYesThenNoDeleteNothing) {
    SaveRig rig;
    const std::vector<std::string> library = {"1234+First+a.mp3", "1234+Second+b.mp3"};
    for (const auto& name : library)
        testsupport::TempDataRoot::writeFile(rig.places.library / name, name);
    rig.dialogs.answers = {true, false};
    EXPECT_FALSE(rig.run(mustShowBoxes()));
    EXPECT_EQ(filesIn(rig.places.library), library);
    EXPECT_TRUE(filesIn(rig.places.updateCommands).empty());
    EXPECT_TRUE(filesIn(rig.places.temp).empty());
}

TEST(CartSave, DuplicatesGoOnlyOnceTheNewFileIsIn) {
    SaveRig rig;
    testsupport::TempDataRoot::writeFile(rig.places.library / "1234+First+a.mp3", "x");
    testsupport::TempDataRoot::writeFile(rig.places.library / " 1234+Second+b.mp3", "x");
    testsupport::TempDataRoot::writeFile(rig.places.library / "5678+Other+c.mp3", "x");
    rig.dialogs.answers = {true, true};
    ASSERT_TRUE(rig.run(mustShowBoxes()));
    EXPECT_EQ(filesIn(rig.places.library),
              (std::vector<std::string>{kMustShowName, "5678+Other+c.mp3"}));
    EXPECT_EQ(filesIn(rig.places.updateCommands), std::vector<std::string>{"REN-" + kMustShowName});
}

TEST(CartSave, DisplayedCartIsComparedInExactCase) {
    struct Case {
        std::string displayed;
        std::string cart;
        bool replaceQuestion;
    };
    const Case cases[] = {
        {"AB12+Old+x.mp3", "AB12", true},
        {"AB12+Old+x.mp3", " AB12 ", true},
        {"ab12+Old+x.mp3", "AB12", false}, // then the duplicate question, upper-cased
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.displayed + " / " + c.cart);
        SaveRig rig;
        testsupport::TempDataRoot::writeFile(rig.places.library / c.displayed, "old");
        CartBoxes boxes = mustShowBoxes();
        boxes.cart = c.cart;
        rig.dialogs.defaultAnswer = true;
        const auto saved = rig.run(boxes, c.displayed);
        ASSERT_TRUE(saved);
        ASSERT_EQ(rig.dialogs.shown.size(), 1u);
        EXPECT_EQ(rig.dialogs.shown[0].text.rfind("YOU ARE RELACING", 0) == 0, c.replaceQuestion);
        EXPECT_EQ(filesIn(rig.places.library), std::vector<std::string>{saved->filename()});
        EXPECT_EQ(filesIn(rig.places.updateCommands),
                  std::vector<std::string>{"REN-" + saved->filename().string()});
    }
}

TEST(CartSave, ReplacingTheDisplayedCartAsksNoDuplicateQuestion) {
    SaveRig rig;
    testsupport::TempDataRoot::writeFile(rig.places.library / "1234+Shown+x.mp3", "old");
    testsupport::TempDataRoot::writeFile(rig.places.library / "1234+Other+y.mp3", "other");
    rig.dialogs.answers = {true};
    ASSERT_TRUE(rig.run(mustShowBoxes(), "1234+Shown+x.mp3"));
    EXPECT_EQ(rig.dialogs.shown.size(), 1u);
    EXPECT_EQ(filesIn(rig.places.library),
              (std::vector<std::string>{"1234+Other+y.mp3", kMustShowName}));
}

TEST(CartSave, FullDiskLeavesLibraryAndOldFileAsTheyWere) {
    SaveRig rig;
    rig.save.setFormat(common::pcmFormat(44100, 16, 2)); // four times the temp wave
    const fs::path old = rig.places.library / ("1234+Old+x.wav");
    testsupport::TempDataRoot::writeFile(old, "old cart");
    rig.dialogs.answers = {true};
    {
        testsupport::FileSizeLimit limit(200 * 1024);
        EXPECT_FALSE(rig.run(mustShowBoxes()));
    }
    EXPECT_TRUE(rig.dialogs.sawText(halvex::kDiskFullMessage));
    EXPECT_EQ(filesIn(rig.places.library), std::vector<std::string>{"1234+Old+x.wav"});
    EXPECT_EQ(platform::readFile(old), "old cart");
    EXPECT_TRUE(filesIn(rig.places.temp).empty()) << "partial files are removed";
    EXPECT_TRUE(filesIn(rig.places.updateCommands).empty());
    EXPECT_FALSE(rig.log.lines.empty());
}

// "Save File" says which of its steps failed: a selection reaching past the file's end (after a
// nudge) is cut to the file with "Save error: 1" and saved; an old temp file that cannot be
// deleted ("Save error: 5") and so cannot be replaced ("Save error: 7"), or a temp wave that
// cannot be written ("Save error: 6"), end the save with the library as it was. "Save as" says
// the same failures without numbers.
TEST(CartSave, SaveFileNamesItsFailingSteps) {
    const std::string tmpName =
        fs::path(kMustShowName).replace_extension(".TMP").filename().string();
    {
        SaveRig rig;
        halvex::SaveSource past = rig.selection();
        past.count += 5000;
        ASSERT_TRUE(rig.save.saveFile(mustShowBoxes(), past, rig.places));
        const auto saved = rig.ended();
        ASSERT_TRUE(saved);
        EXPECT_TRUE(rig.dialogs.sawText("Save error: 1"));
        EXPECT_NEAR(common::GetLengthOfAudioFile(*saved).milliseconds, 2000, 30);
    }
    {
        SaveRig rig;
        fs::create_directories(rig.places.temp / tmpName / "held");
        EXPECT_FALSE(rig.run(mustShowBoxes()));
        EXPECT_EQ(rig.dialogs.texts(),
                  (std::vector<std::string>{"Save error: 5", "Save error: 7"}));
        EXPECT_TRUE(filesIn(rig.places.library).empty());
        EXPECT_TRUE(filesIn(rig.places.updateCommands).empty());
        rig.dialogs.shown.clear();
        EXPECT_FALSE(
            rig.runAs(rig.places.library / kMustShowName, common::pcmFormat(44100, 16, 2)));
        EXPECT_FALSE(rig.dialogs.texts().empty());
        for (const auto& text : rig.dialogs.texts())
            EXPECT_EQ(text.find("Save error"), std::string::npos) << text;
    }
    {
        SaveRig rig;
        {
            testsupport::FileSizeLimit limit(20 * 1024);
            EXPECT_FALSE(rig.run(mustShowBoxes()));
        }
        EXPECT_EQ(rig.dialogs.texts(), std::vector<std::string>{"Save error: 6"});
        EXPECT_TRUE(filesIn(rig.places.temp).empty()) << "the partial temp wave is removed";
        EXPECT_TRUE(filesIn(rig.places.library).empty());
    }
}

// The conversion log names the part of a conversion that failed: the encoding chain's start,
// its run, and the MPEG decoder's reading or writing.
TEST(CartSave, ConversionFailuresNameTheirPartInTheLog) {
    SaveRig rig;
    const fs::path target = rig.root.path() / "out.mp3";
    std::string error;
    std::string line;
    EXPECT_FALSE(halvex::convertFile(rig.root.path() / "missing.wav", target,
                                     common::mpegLayer3Format(44100, 128, 2), &error, nullptr,
                                     &line));
    EXPECT_EQ(line, "Encode error: start encode");
    {
        testsupport::FileSizeLimit limit(4 * 1024);
        EXPECT_FALSE(halvex::convertFile(rig.source, target, common::pcmFormat(44100, 16, 2),
                                         &error, nullptr, &line));
    }
    EXPECT_EQ(line, "Encode: trigger");
    EXPECT_EQ(error, halvex::kDiskFullMessage);
    EXPECT_FALSE(fs::exists(target));

    std::atomic<int> percent{0};
    testsupport::writeBytes(rig.root.path() / "noise.mp3", std::string(4096, 'x'));
    auto decoded =
        halvex::decodeToWave(rig.root.path() / "noise.mp3", rig.root.path() / "d.wav", percent);
    EXPECT_FALSE(decoded.ok);
    EXPECT_EQ(decoded.log, std::vector<std::string>{"Convert to wav: input"});
    {
        testsupport::FileSizeLimit limit(4 * 1024);
        decoded = halvex::decodeToWave(rig.source, rig.root.path() / "d.wav", percent);
    }
    EXPECT_FALSE(decoded.ok);
    EXPECT_EQ(decoded.log, std::vector<std::string>{"Convert to wav: trigger"});
}

TEST(CartSave, LibraryRefusingTheNewFileKeepsTheOldOne) {
    SaveRig rig;
    // The name is taken by a folder holding a file: the new file cannot take its place.
    testsupport::TempDataRoot::writeFile(rig.places.library / kMustShowName / "inside", "kept");
    EXPECT_FALSE(rig.run(mustShowBoxes()));
    EXPECT_EQ(platform::readFile(rig.places.library / kMustShowName / "inside"), "kept");
    EXPECT_TRUE(filesIn(rig.places.temp).empty());
    EXPECT_TRUE(filesIn(rig.places.updateCommands).empty());
}

TEST(CartSave, ASaveWhileTheChainIsBusyIsRefused) {
    SaveRig rig;
    ASSERT_TRUE(rig.save.saveFile(mustShowBoxes(), rig.selection(), rig.places));
    EXPECT_FALSE(rig.save.saveFile(mustShowBoxes(), rig.selection(), rig.places));
    EXPECT_TRUE(rig.dialogs.sawText(CartSave::kBusyMessage));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::optional<fs::path> saved;
    while (!saved && std::chrono::steady_clock::now() < deadline) {
        saved = rig.save.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->empty());
}

TEST(CartSave, FormatChooserListsTheTableByTagName) {
    platform::ScriptedDialogs dialogs;
    const auto& table = common::formatTable();
    const auto layer2 = common::mpegLayer2Format(48000, 192, 2);
    const auto at =
        static_cast<std::size_t>(std::find(table.begin(), table.end(), layer2) - table.begin());
    ASSERT_LT(at, table.size());
    dialogs.picks = {at, std::nullopt};
    EXPECT_EQ(halvex::chooseSaveFormat(dialogs, common::pcmFormat(44100, 16, 2)), layer2);
    EXPECT_EQ(dialogs.offered.size(), table.size());
    EXPECT_EQ(dialogs.offered[dialogs.offeredCurrent], "PCM, 44.100 kHz, 16 Bit, Stereo");
    EXPECT_EQ(dialogs.offered[at].rfind("MPEG Layer-2, ", 0), 0u);
    EXPECT_FALSE(halvex::chooseSaveFormat(dialogs, layer2)) << "cancelled";
}

TEST(CartSave, SaveAsTakesTheFormatsExtensionAndTellsTheLibraryOnlyOfItsOwnFolder) {
    struct Case {
        const char* what;
        bool intoLibrary;
        std::string chosen;
        common::WaveFormatRecord format;
        std::string saved;
        std::uint16_t tag;
    };
    const Case cases[] = {
        {"Layer-3 into the library", true, "spot.wav", common::mpegLayer3Format(44100, 128, 2),
         "spot.mp3", common::kWaveFormatMpegLayer3},
        {"Layer-2 into the library", true, "promo", common::mpegLayer2Format(44100, 192, 2),
         "promo.mp2", common::kWaveFormatMpeg},
        {"PCM into a mix folder", false, "bed one.mp3", common::pcmFormat(22050, 16, 1),
         "bed one.wav", common::kWaveFormatPcm},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SaveRig rig;
        const fs::path folder =
            c.intoLibrary ? rig.places.library : rig.places.dataRoot / "TempMixFiles";
        fs::create_directories(folder);
        // A file of the saved name is replaced; nothing else is asked.
        testsupport::TempDataRoot::writeFile(folder / c.saved, "old");
        const auto saved = rig.runAs(folder / c.chosen, c.format);
        ASSERT_TRUE(saved);
        EXPECT_EQ(*saved, folder / c.saved);
        EXPECT_EQ(formatTagOf(*saved), c.tag);
        EXPECT_NEAR(common::GetLengthOfAudioFile(*saved).milliseconds, 2000, 100);
        EXPECT_EQ(filesIn(rig.places.updateCommands),
                  c.intoLibrary ? std::vector<std::string>{"NEW-" + c.saved}
                                : std::vector<std::string>{});
        EXPECT_TRUE(filesIn(rig.places.temp).empty());
        for (const auto& s : rig.dialogs.shown)
            EXPECT_NE(s.kind, platform::ScriptedDialogs::Shown::Kind::Question) << s.text;
    }
}

TEST(CartSave, SaveAsRefusesWhilePlayingAndPathsOver129) {
    SaveRig rig;
    auto playing = rig.selection();
    playing.playing = true;
    EXPECT_FALSE(
        rig.save.saveAs(rig.places.library / "spot", rig.save.format(), playing, rig.places));
    EXPECT_TRUE(rig.dialogs.sawText("The audio file can not be saved while playing!"));
    const fs::path deep = rig.root.path() / std::string(140, 'D');
    EXPECT_FALSE(rig.runAs(deep / "spot", rig.save.format()));
    const auto texts = rig.dialogs.texts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
        return t.rfind("CAN NOT SAVE FINAL FILE!", 0) == 0;
    }));
    EXPECT_TRUE(filesIn(rig.places.temp).empty());
}

TEST(CartSave, ChosenFormatsAreKeptForTheNextStart) {
    const auto& table = common::formatTable();
    const auto indexOf = [&](const common::WaveFormatRecord& f) {
        return static_cast<std::size_t>(std::find(table.begin(), table.end(), f) - table.begin());
    };
    SaveRig rig;
    const auto layer2 = common::mpegLayer2Format(48000, 192, 2);
    rig.dialogs.answers = {true}; // the question before the chooser
    rig.dialogs.picks = {indexOf(layer2)};
    ASSERT_TRUE(rig.save.selectFormat());
    // The PCM chooser lists the table's PCM entries only.
    const auto pcm = common::pcmFormat(22050, 16, 1);
    std::size_t pcmAt = 0;
    for (const auto& f : table) {
        if (f == pcm)
            break;
        pcmAt += f.isPcm() ? 1 : 0;
    }
    rig.dialogs.answers = {true};
    rig.dialogs.picks = {pcmAt};
    ASSERT_TRUE(rig.save.selectPcmFormat());
    for (const auto& offered : rig.dialogs.offered)
        EXPECT_EQ(offered.rfind("PCM, ", 0), 0u) << offered;

    CartSave next{rig.dialogs, rig.log, rig.registry};
    EXPECT_EQ(next.format(), layer2);
    EXPECT_EQ(next.pcmFormat(), pcm);
    EXPECT_TRUE(rig.log.lines.empty());
    // The recorder of the main program reads the same value, and a choice made there is what
    // the next "Save File" saves in.
    std::string why;
    EXPECT_EQ(common::readStoredFormat(rig.registry, common::kWaveFormatValue, &why), layer2);
    ASSERT_TRUE(common::writeStoredFormat(rig.registry, common::kWaveFormatValue,
                                          common::pcmFormat(44100, 16, 2)));
    const auto saved = rig.run(mustShowBoxes());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->extension(), ".wav");
}

// A stored save format that holds no format record says so at start and offers the format
// question; one that holds a format of no known kind names it. Either is logged and the default
// kept, as is the mix folders' format when what is stored for it is no PCM.
TEST(CartSave, AStoredValueThatIsNoFormatKeepsTheDefaultAndIsLogged) {
    using Kind = platform::ScriptedDialogs::Shown::Kind;
    SaveRig rig;
    ASSERT_TRUE(rig.registry.writeBinary(common::kFormatsKey, common::kWaveFormatValue, {1, 0, 2}));
    // A PCM format stored in place of the mix format's still must be PCM to be taken.
    ASSERT_TRUE(common::writeStoredFormat(rig.registry, common::kPcmWaveFormatValue,
                                          common::mpegLayer3Format(44100, 128, 2)));
    CartSave fresh{rig.dialogs, rig.log, rig.registry};
    EXPECT_EQ(fresh.format(), common::mpegLayer3Format(44100, 128, 2));
    EXPECT_EQ(fresh.pcmFormat(), common::pcmFormat(44100, 16, 2));
    ASSERT_EQ(rig.log.lines.size(), 2u);
    EXPECT_NE(rig.log.lines[0].find("WaveFormat"), std::string::npos);
    EXPECT_NE(rig.log.lines[1].find("PCMWaveFormat"), std::string::npos);
    ASSERT_EQ(rig.dialogs.shown.size(), 2u);
    EXPECT_EQ(rig.dialogs.shown[0].text,
              "No audio encode format has been selected. Please select one!");
    EXPECT_EQ(rig.dialogs.shown[1].kind, Kind::Question);
    EXPECT_EQ(rig.dialogs.shown[1].text.rfind("SET THE AUDIO RECORD FORMAT", 0), 0u);

    // An ADPCM record: a format, but none a cart is saved in.
    common::WaveFormatRecord adpcm = common::pcmFormat(22050, 16, 1);
    adpcm.formatTag = 0x0002;
    adpcm.extra = {0, 0};
    ASSERT_TRUE(rig.registry.writeBinary(common::kFormatsKey, common::kWaveFormatValue,
                                         common::writeWaveFormat(adpcm)));
    rig.dialogs.shown.clear();
    CartSave unknown{rig.dialogs, rig.log, rig.registry};
    EXPECT_EQ(unknown.format(), common::mpegLayer3Format(44100, 128, 2));
    ASSERT_EQ(rig.dialogs.shown.size(), 1u);
    EXPECT_EQ(rig.dialogs.shown[0].text,
              CartSave::unknownFormatMessage("Format tag 0x0002, 22050 Hz, 1 channel(s)"));
    EXPECT_EQ(rig.dialogs.shown[0].text.rfind("IMPORTANT MESSAGE\n\r\n\rThe selected ACM format "
                                              "is unknown!\n\rThe format is: Format tag 0x0002",
                                              0),
              0u);

    // Taken again by a save, neither is used: the save says so and goes on in the one in force.
    rig.dialogs.shown.clear();
    rig.dialogs.answers = {};
    const auto saved = rig.run(mustShowBoxes());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->extension(), ".mp3");
    EXPECT_TRUE(rig.dialogs.sawText("Can not set encode wave format!"));
    rig.save.resetFormatAsked();
    EXPECT_TRUE(rig.dialogs.sawText("ResetACMRecordWaveFormat error"));
    EXPECT_FALSE(rig.save.useMixFormat());
    EXPECT_TRUE(rig.dialogs.sawText("SetACMMixWaveFormat error"));
    EXPECT_EQ(rig.save.format(), common::mpegLayer3Format(44100, 128, 2));
}

TEST(CartSave, TheFormatQuestionComesBeforeTheChooser) {
    using Kind = platform::ScriptedDialogs::Shown::Kind;
    const std::string nl = "\n\r";
    const std::string askAcm = "SET THE AUDIO RECORD FORMAT" + nl + nl +
                               "The current record format is : " + nl + nl + "      MPEG Layer-3" +
                               nl + "      128 kBit/s, 44.100 kHz, Stereo" + nl + nl +
                               "Would you like to change the record format?" + nl;
    // Nothing is stored for the mix folders yet, whatever PCM format the saves default to.
    const std::string askPcm = "SET THE PCM AUDIO RECORD FORMAT" + nl + nl +
                               "The current record format is : " + nl + nl + "      " + nl +
                               "      Format not assigned" + nl + nl +
                               "Would you like to change the record format?" + nl;
    const struct {
        bool pcm;
        bool yes;
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.pcm ? "PCM" : "ACM") << (c.yes ? " Yes" : " No"));
        SaveRig rig;
        const auto before = rig.save.format();
        const auto beforePcm = rig.save.pcmFormat();
        rig.dialogs.answers = {c.yes};
        rig.dialogs.picks = {0}; // the table's first entry: a PCM format
        const bool picked = c.pcm ? rig.save.selectPcmFormat() : rig.save.selectFormat();
        EXPECT_EQ(picked, c.yes);
        ASSERT_FALSE(rig.dialogs.shown.empty());
        EXPECT_EQ(rig.dialogs.shown.front().kind, Kind::Question);
        EXPECT_EQ(rig.dialogs.shown.front().text, c.pcm ? askPcm : askAcm);
        // The chooser opens only after a Yes; a No leaves formats and store as they were.
        EXPECT_EQ(rig.dialogs.shown.size(), c.yes ? 2u : 1u);
        if (c.yes) {
            EXPECT_EQ(rig.dialogs.shown.back().kind, Kind::Choice);
        }
        std::string why;
        const auto stored = common::readStoredFormat(
            rig.registry, c.pcm ? common::kPcmWaveFormatValue : common::kWaveFormatValue, &why);
        EXPECT_EQ(stored.has_value(), c.yes);
        EXPECT_EQ(rig.save.format(), c.yes && !c.pcm ? common::formatTable()[0] : before);
        if (!c.yes) {
            EXPECT_EQ(rig.save.pcmFormat(), beforePcm);
        }
    }
}

TEST(CartSave, TheReadOutsShowTheStoredFormatsAndTheMixFormatLastsUntilTheReset) {
    SaveRig rig;
    rig.save.showRecordFormat();
    rig.save.showPcmFormat();
    const auto layer2 = common::mpegLayer2Format(48000, 192, 2);
    const auto pcm = common::pcmFormat(22050, 16, 1);
    ASSERT_TRUE(common::writeStoredFormat(rig.registry, common::kWaveFormatValue, layer2));
    ASSERT_TRUE(common::writeStoredFormat(rig.registry, common::kPcmWaveFormatValue, pcm));
    rig.save.showRecordFormat();
    rig.save.showPcmFormat();
    EXPECT_EQ(rig.dialogs.texts(),
              (std::vector<std::string>{
                  "GetRecordACMFormat = ,Format not assigned",
                  "PCM Format = ,Format not assigned",
                  "GetRecordACMFormat = MPEG Layer-2,192 kBit/s, 48.000 kHz, Stereo",
                  "PCM Format = PCM,22.050 kHz, 16 Bit, Mono",
              }));
    // The read-outs read the store; the formats in use do not follow them.
    EXPECT_NE(rig.save.format(), layer2);

    // The mix folders' format is the save format until the stored one is taken again.
    CartSave fresh{rig.dialogs, rig.log, rig.registry};
    ASSERT_EQ(fresh.pcmFormat(), pcm);
    fresh.useMixFormat();
    EXPECT_EQ(fresh.format(), pcm);
    fresh.resetFormat();
    EXPECT_EQ(fresh.format(), layer2);
}

TEST(CartSave, AFormatWithoutAnExtensionSavesNothingAndOffersTheChooser) {
    const auto& table = common::formatTable();
    const auto layer2 = common::mpegLayer2Format(44100, 192, 2);
    SaveRig rig;
    common::WaveFormatRecord adpcm = common::pcmFormat(44100, 16, 2);
    adpcm.formatTag = 0x0002;
    rig.dialogs.answers = {true};
    rig.dialogs.picks = {
        static_cast<std::size_t>(std::find(table.begin(), table.end(), layer2) - table.begin())};
    EXPECT_FALSE(rig.runAs(rig.places.library / "take", adpcm));
    ASSERT_EQ(rig.dialogs.shown.size(), 3u);
    EXPECT_EQ(rig.dialogs.shown[0].text,
              "Please select an audio format and re-save the audio file!");
    EXPECT_EQ(rig.dialogs.shown[1].text.rfind("SET THE AUDIO RECORD FORMAT", 0), 0u);
    EXPECT_EQ(rig.dialogs.shown[2].kind, platform::ScriptedDialogs::Shown::Kind::Choice);
    std::string why;
    EXPECT_EQ(common::readStoredFormat(rig.registry, common::kWaveFormatValue, &why), layer2);
    EXPECT_TRUE(filesIn(rig.places.library).empty());
    EXPECT_TRUE(filesIn(rig.places.temp).empty());
}

} // namespace

} // namespace cartsavetest
