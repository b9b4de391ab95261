// The editor's window clicked as an operator clicks it (through the window's hit-testing): a
// splice save named with the glued length, the mass conversion's Silence and Norm boxes, the
// Intro and Extro captions, PCM saved through the encoding chain sample for sample, the link
// lamp's four colours, the gauge under the selection, the library panel's modes and the menus.

#include "editor/windows/HalvexWindow.h"
#include "editor/windows/SplicePanel.h"

#include "common/PcmFrameReader.h"
#include "common/WaveFormat.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "tests/editor/windows/HalvexOnScreen.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/Screens.h"
#include "tests/support/WindowInput.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::click;
using testsupport::Halvex;

// A PCM wave of `samples` written as they are (interleaved; 16-bit signed values, or 8-bit
// bytes 0..255).
fs::path writePcm(const fs::path& file, int rate, int channels, int bits,
                  const std::vector<int>& samples) {
    std::string data;
    for (int s : samples) {
        if (bits == 8) {
            data.push_back(static_cast<char>(static_cast<std::uint8_t>(s)));
        } else {
            const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(s));
            data.push_back(static_cast<char>(v & 0xFF));
            data.push_back(static_cast<char>(v >> 8));
        }
    }
    common::PcmWaveInfo info;
    info.formatTag = 1;
    info.channels = channels;
    info.sampleRate = rate;
    info.bitsPerSample = bits;
    const auto header = common::pcmWaveHeader(info, data.size());
    std::string bytes(header.begin(), header.end());
    testsupport::writeBytes(file, bytes + data);
    return file;
}

// Frames of a 16-bit stereo square wave at +-`amplitude` (never a zero sample).
std::vector<int> square(std::int64_t frames, int amplitude) {
    std::vector<int> s;
    s.reserve(static_cast<std::size_t>(frames * 2));
    for (std::int64_t i = 0; i < frames; ++i) {
        const int v = (i / 50) % 2 == 0 ? amplitude : -amplitude;
        s.push_back(v);
        s.push_back(v);
    }
    return s;
}

std::vector<int> joined(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The data chunk of a wave file, as bytes.
std::string dataBytes(const fs::path& file) {
    common::PcmWaveInfo info;
    if (!common::readWaveHeader(file, info, nullptr))
        return {};
    std::ifstream in(file, std::ios::binary);
    in.seekg(info.dataOffset);
    std::string bytes(static_cast<std::size_t>(info.dataBytes), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// The largest magnitude among the 16-bit samples of a wave file.
int peak16(const fs::path& file) {
    const std::string bytes = dataBytes(file);
    int peak = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto v = static_cast<std::int16_t>(static_cast<std::uint16_t>(
            static_cast<std::uint8_t>(bytes[i]) | (static_cast<std::uint8_t>(bytes[i + 1]) << 8)));
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    return peak;
}

std::int64_t frames(const fs::path& file) {
    common::PcmWaveInfo info;
    return common::readWaveHeader(file, info, nullptr) ? info.frames() : -1;
}

// The window's file list of a folder, without the ".part" and hidden ones.
std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file())
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Tools : Halvex {
    Tools() : Halvex(true) {
        fs::create_directories(program->frame().paths().library);
        // The flash panel lies over the middle of the window at start; a click takes it away.
        if (auto* flash = find<QWidget>("flashpnl"); flash && flash->isVisible())
            click(flash);
        QApplication::processEvents();
    }
    // The save format of "Save File" and of the mass conversion, as stored by the station.
    void storeSaveFormat(const common::WaveFormatRecord& format) {
        ASSERT_TRUE(common::writeStoredFormat(program->registry(), common::kWaveFormatValue, format,
                                              nullptr));
        program->editor().cartSave().resetFormat();
    }
    // The box's text replaced as an operator does it: click, select all, type.
    void retype(const char* name, const QString& text) {
        auto* box = find<QLineEdit>(name);
        ASSERT_NE(box, nullptr) << name;
        click(box);
        QTest::keyClick(box->window()->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : text)
            QTest::keyClick(box->window()->windowHandle(), c.toLatin1());
        QApplication::processEvents();
        ASSERT_EQ(box->text(), text) << name;
    }
    void choose(const char* itemName) {
        ASSERT_TRUE(testsupport::chooseMenuItem(*window, itemName));
    }
    // The lamp's colour as the window shows it, from a picture of the window.
    QColor lampColour() {
        auto* lamp = find<QWidget>("comled");
        const QImage picture = window->grab().toImage();
        return picture.pixelColor(lamp->mapTo(window.get(), lamp->rect().center()));
    }
    bool openFile(const fs::path& file) {
        program->editor().displaySelectedFile(file);
        return settled() && program->editor().isLoaded();
    }
};

// Two sets of splice blocks, each glued by "Save File" in Splice mode: the cart's coded runtime
// is the glued file's length, not the one of the selection shown before, and the saved cart
// holds every frame of the blocks.
TEST(HalvexWindowTools, SpliceSaveNamesTheCartWithTheGluedLength) {
    const struct {
        std::vector<double> blocks; // seconds, whole tenths
        const char* runtime;        // the coded runtime of the glued list
    } cases[] = {{{1.5, 2.0}, "00_03_5"}, {{0.7, 3.3, 10.5}, "00_14_5"}};
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(row);
        Tools h;
        h.storeSaveFormat(common::pcmFormat(44100, 16, 2));
        h.choose("Splice1");
        auto* panel = h.window->findChild<halvex::SplicePanel*>("listpnl");
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->isVisible());
        std::int64_t total = 0;
        for (std::size_t b = 0; b < c.blocks.size(); ++b) {
            const auto n = static_cast<std::int64_t>(c.blocks[b] * 44100 + 0.5);
            total += n;
            const fs::path take =
                writePcm(h.reach() / "audio" / ("take" + std::to_string(b) + ".wav"), 44100, 2, 16,
                         square(n, 6000 + 1000 * static_cast<int>(b)));
            click(panel->findChild<QPushButton*>(("b" + std::to_string(b + 1)).c_str()));
            ASSERT_TRUE(h.openFile(take));
            h.dialogs.saveFiles = {
                (h.program->frame().paths().mix / ("block" + std::to_string(b))).string()};
            click(panel->findChild<QPushButton*>("Panel31"));
        }
        // The editor shows the last block: its runtime is what the box holds before the save.
        const auto lastFrames = static_cast<std::int64_t>(c.blocks.back() * 44100 + 0.5);
        EXPECT_EQ(h.program->editor().view().selection().count, lastFrames);

        h.retype("e1", "77" + QString::number(row));
        h.retype("e2", "Spot");
        click(h.find<QPushButton>("fcImageBtn12"));
        ASSERT_TRUE(h.runUntil([&] { return !h.program->editor().cartSave().busy(); }));
        h.runMs(200);
        const std::string name = "77" + std::to_string(row) +
                                 "+Spot++00.0+00.0+S+01_01_2000+12_31_2099+0+" + c.runtime +
                                 "+.wav";
        const fs::path saved = h.program->frame().paths().library / name;
        ASSERT_TRUE(fs::exists(saved)) << testing::PrintToString(filesIn(saved.parent_path()))
                                       << " " << testing::PrintToString(h.dialogs.texts());
        EXPECT_EQ(frames(saved), total);
        EXPECT_EQ(h.find<QLineEdit>("e10")->text().toStdString(),
                  std::string(c.runtime).replace(2, 1, ":").replace(5, 1, "."));
        ++row;
    }
}

// Mass conversion takes the Silence box as the Trim button does and normalizes to the Norm
// box: a file with 0.5 s at +-100 on each side of 1.0 s at +-16000, converted in the PCM
// format it already has.
TEST(HalvexWindowTools, MassConversionHonoursTheSilenceAndNormBoxes) {
    const struct {
        const char* silence;
        const char* norm;
        std::int64_t frames; // of the converted file
        int peak;
    } cases[] = {
        // Normalized by 32767 / 16000 the quiet parts reach 205, under -40 dB (300): cut.
        {"40", "0", 44100, 32767},
        // -60 dB is 30: the quiet parts are sound and stay.
        {"60", "0", 88200, 32767},
        // 10 dB below full scale is 9240; the quiet parts fall to 58 and are cut.
        {"40", "10", 44100, 9240},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.silence) + " / " + c.norm);
        Tools h;
        h.storeSaveFormat(common::pcmFormat(44100, 16, 2));
        const fs::path source = h.reach() / "old library";
        writePcm(source / "spot.wav", 44100, 2, 16,
                 joined({square(22050, 100), square(44100, 16000), square(22050, 100)}));
        h.retype("MaskEdit1", c.silence);
        h.retype("MaskEdit2", c.norm);

        h.choose("MassConvert1");
        auto* panel = h.window->findChild<QWidget*>("massencodepnl");
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->isVisible());
        h.dialogs.files = {(source / "spot.wav").string()};
        click(panel->findChild<QPushButton*>("selectdirbtn"));
        click(panel->findChild<QPushButton*>("startbtn"));
        auto& mass = h.program->massConversion();
        ASSERT_TRUE(h.runUntil([&] { return !mass.running() && !mass.ending(); }, 100));
        const fs::path converted = source / "Converted Files" / "spot.wav";
        ASSERT_TRUE(fs::exists(converted));
        EXPECT_EQ(frames(converted), c.frames);
        EXPECT_EQ(peak16(converted), c.peak);
        // The source is only read.
        EXPECT_EQ(frames(source / "spot.wav"), 88200);
    }
}

// "Intro" and "Extro" read the open file's sound above amplitude 1000: 2.5 s of +-500 before
// 3.0 s at +-8000 and 0.8 s of +-500 after.
TEST(HalvexWindowTools, IntroAndExtroFillTheirBoxesFromTheOpenFile) {
    Tools h;
    const fs::path cart =
        writePcm(h.reach() / "audio" / "cart.wav", 44100, 2, 16,
                 joined({square(110250, 500), square(132300, 8000), square(35280, 500)}));
    // Nothing open: the boxes keep what they hold.
    click(h.find<QLabel>("introlbl"));
    EXPECT_EQ(h.find<QLineEdit>("e4")->text(), "00.0");
    ASSERT_TRUE(h.openFile(cart));
    click(h.find<QLabel>("introlbl"));
    click(h.find<QLabel>("extrolbl"));
    EXPECT_EQ(h.find<QLineEdit>("e4")->text(), "02.5");
    EXPECT_EQ(h.find<QLineEdit>("e5")->text(), "00.8");
}

// A cart saved through the encoding chain in the PCM format of its file keeps every sample,
// the largest ones included: 16-bit stereo with 32767 and -32768, 8-bit mono with 0 and 255.
TEST(HalvexWindowTools, PcmThroughTheChainInItsOwnFormatIsByteIdentical) {
    const struct {
        int rate, channels, bits;
        std::vector<int> edges; // samples at the file's start; the rest are random
    } cases[] = {{44100, 2, 16, {32767, -32768, 32767, 32766, -1, 1}},
                 {22050, 1, 8, {255, 0, 255, 1, 254, 127}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        Tools h;
        h.storeSaveFormat(
            common::pcmFormat(static_cast<std::uint32_t>(c.rate), c.bits, c.channels));
        std::mt19937 random(c.bits);
        std::vector<int> samples = c.edges;
        const int lo = c.bits == 16 ? -32768 : 0;
        const int hi = c.bits == 16 ? 32767 : 255;
        std::uniform_int_distribution<int> any(lo, hi);
        while (samples.size() < static_cast<std::size_t>(c.rate * c.channels * 3))
            samples.push_back(any(random));
        samples.back() = hi; // sound to the last frame: the opened selection is the whole file
        const fs::path take =
            writePcm(h.reach() / "takes" / "take.wav", c.rate, c.channels, c.bits, samples);
        ASSERT_TRUE(h.openFile(take));
        ASSERT_EQ(h.program->editor().view().selection().count,
                  static_cast<std::int64_t>(samples.size()) / c.channels);
        h.retype("e1", "55" + QString::number(c.bits));
        click(h.find<QPushButton>("fcImageBtn12"));
        ASSERT_TRUE(h.runUntil([&] { return !h.program->editor().cartSave().busy(); }));
        const auto files = filesIn(h.program->frame().paths().library);
        ASSERT_EQ(files.size(), 1u) << testing::PrintToString(h.dialogs.texts());
        const fs::path saved = h.program->frame().paths().library / files[0];
        EXPECT_EQ(files[0].rfind("55" + std::to_string(c.bits) + "+", 0), 0u);
        common::PcmWaveInfo info;
        ASSERT_TRUE(common::readWaveHeader(saved, info, nullptr));
        EXPECT_EQ(info.formatTag, 1);
        EXPECT_EQ(info.bitsPerSample, c.bits);
        EXPECT_EQ(info.channels, c.channels);
        EXPECT_EQ(info.sampleRate, c.rate);
        EXPECT_TRUE(dataBytes(saved) == dataBytes(take)) << "the samples changed";
        // The first sample is the largest: 32767 (FF 7F), or the byte 255.
        EXPECT_EQ(dataBytes(saved).substr(0, c.bits / 8),
                  c.bits == 16 ? std::string("\xFF\x7F", 2) : std::string("\xFF", 1));
    }
}

// The link lamp in the status bar shows each of its four states in its colour: red without a
// path to the main program, blue with one while the main program is closed, yellow while it
// runs (the last channel it received beside the lamp), aqua with the editor's own port open.
TEST(HalvexWindowTools, TheLinkLampShowsEachStateInItsColour) {
    testsupport::PseudoTerminal unit;
    Tools h;
    platform::Registry(h.reach() / "drive" / "Velmora" / "registry.ini")
        .setSerialPortDevice(4, unit.device());
    auto* lamp = h.find<QPushButton>("comled");
    ASSERT_NE(lamp, nullptr);
    auto* label = h.find<QLabel>("comlbl");

    h.runMs(200);
    EXPECT_TRUE(lamp->isVisible());
    EXPECT_EQ(label->text(), "SW: no path");
    EXPECT_EQ(h.lampColour(), QColor(255, 0, 0));
    EXPECT_TRUE(testsupport::saveScreen(*h.window, "halvex-lamp-red"));

    h.dialogs.files = {(h.reach() / "drive" / "Velmora" / "Kestrane-Ombrix").string()};
    h.choose("SetPathtoKestraneOmbrix1");
    const fs::path dataRoot = h.program->frame().paths().updateCommands.parent_path();
    ASSERT_FALSE(dataRoot.empty());
    h.runMs(200);
    EXPECT_EQ(label->text(), "SW: Ombrix closed");
    EXPECT_EQ(h.lampColour(), QColor(0, 0, 255));
    EXPECT_TRUE(testsupport::saveScreen(*h.window, "halvex-lamp-blue"));

    testsupport::writeBytes(dataRoot / "KestraneSetup" / "Kestrane Is Open.txt", "\r\n");
    testsupport::writeBytes(dataRoot / "KestraneSetup" / "CurrentCueChannel.txt", "QU=05\r\n");
    h.runMs(200);
    EXPECT_EQ(label->text(), "SW: 05");
    EXPECT_EQ(h.lampColour(), QColor(255, 255, 0));
    EXPECT_TRUE(testsupport::saveScreen(*h.window, "halvex-lamp-yellow"));

    h.choose("SelectComport1");
    auto* portPanel = h.window->findChild<QWidget*>("comportpnl");
    ASSERT_TRUE(portPanel->isVisible());
    h.retype("comportbox", "4");
    click(portPanel->findChild<QPushButton*>("comsetbtn"));
    ASSERT_TRUE(h.program->cueSwitcher().isOpen());
    click(portPanel->findChild<QPushButton*>("comclosebtn"));
    h.runMs(200);
    EXPECT_EQ(h.lampColour(), QColor(0, 255, 255));
    EXPECT_TRUE(testsupport::saveScreen(*h.window, "halvex-lamp-aqua"));
    // A click on the lit lamp asks the unit who it is.
    unit.take();
    click(lamp);
    EXPECT_EQ(unit.take(), "!ID!");
}

// While a cart is saved, Gauge1 lies under the selection in the strip below the overview.
TEST(HalvexWindowTools, TheSaveGaugeLiesUnderTheSelection) {
    Tools h;
    h.storeSaveFormat(common::pcmFormat(44100, 16, 2));
    const fs::path take =
        writePcm(h.reach() / "audio" / "long.wav", 44100, 2, 16,
                 joined({square(44100, 0), square(132300, 9000), square(441000, 0)}));
    ASSERT_TRUE(h.openFile(take));
    auto& view = h.program->editor().view();
    const auto selection = view.selection();
    ASSERT_EQ(selection.first, 44100);
    ASSERT_EQ(selection.count, 132300);
    h.retype("e1", "9001");
    click(h.find<QPushButton>("fcImageBtn12"));
    auto* gauge = h.find<QProgressBar>("Gauge1");
    const int step = static_cast<int>(view.overviewStep());
    EXPECT_EQ(gauge->x(), static_cast<int>(selection.first / step + 1));
    EXPECT_EQ(gauge->width(), static_cast<int>(selection.count / step + 1));
    EXPECT_LT(gauge->width(), gauge->parentWidget()->width() / 2);
    // The strip lines up with the overview above it.
    EXPECT_EQ(gauge->parentWidget()->mapTo(h.window.get(), QPoint(0, 0)).x(),
              h.find<QWidget>("MMPanel2")->mapTo(h.window.get(), QPoint(0, 0)).x());
    ASSERT_TRUE(h.runUntil([&] { return !h.program->editor().cartSave().busy(); }));
    h.runMs(200);
    EXPECT_EQ(gauge->width(), gauge->parentWidget()->width());
}

// The library panel's "Load File" and "Rename" are one pair of buttons that stay down: the mode
// in force shows pressed, in yellow on the dark panel.
TEST(HalvexWindowTools, TheLibraryPanelShowsItsModePressed) {
    Tools h;
    writePcm(h.program->frame().paths().library / "1234+Song+Artist+00.0+00.0+S+01_01_2000+"
                                                  "12_31_2020+0+00_01_0+.wav",
             44100, 2, 16, square(44100, 3000));
    h.choose("Library1");
    auto* panel = h.find<QWidget>("viewtempfilespnl");
    ASSERT_TRUE(panel->isVisible());
    auto* load = h.find<QPushButton>("loadfilebtn");
    auto* rename = h.find<QPushButton>("renamebtn");
    EXPECT_TRUE(load->isChecked());
    EXPECT_FALSE(rename->isChecked());
    const auto shade = [&](QPushButton* b) {
        return h.window->grab().toImage().pixelColor(
            b->mapTo(h.window.get(), QPoint(3, b->height() / 2)));
    };
    EXPECT_EQ(shade(load), QColor(255, 255, 0));
    EXPECT_NE(shade(rename), QColor(255, 255, 0));
    click(rename);
    EXPECT_TRUE(rename->isChecked());
    EXPECT_FALSE(load->isChecked());
    EXPECT_TRUE(h.program->library().renameMode());
    EXPECT_EQ(shade(rename), QColor(255, 255, 0));
    EXPECT_NE(shade(load), QColor(255, 255, 0));
    EXPECT_TRUE(testsupport::saveScreen(*h.window, "halvex-library-rename"));
    click(load);
    EXPECT_FALSE(h.program->library().renameMode());
}

// The menu bar as the editor lays it out: "&File" with its items in order (the "Com port",
// "Setup paths" and "Get paths" menus inside it), then the modes, "Library", "Graph",
// "Record Input" and "Help".
TEST(HalvexWindowTools, TheMenusAreLaidOutInTheirPlaces) {
    Tools h;
    QStringList bar;
    for (QAction* a : h.window->menuBar()->actions())
        bar << a->text();
    EXPECT_EQ(bar, (QStringList{"&File", "Edit", "Splice", "Mix", "Library", "Graph",
                                "Record Input", "Help"}));
    QStringList file;
    for (QAction* a : h.window->findChild<QMenu*>("File1")->actions())
        file << a->text();
    EXPECT_EQ(file, (QStringList{"Open File", "Save as", "Mass Convert", "Install Help",
                                 "Set ACM save format", "Set PCM save format", "Save as Wave file",
                                 "Save as MPEG File", "Com port", "Setup paths", "Get paths",
                                 "About Halvex-pro", "Show Flash screen", "&Exit"}));
    QStringList ports;
    for (QAction* a : h.window->findChild<QMenu*>("Comport1")->actions())
        ports << a->text();
    EXPECT_EQ(ports, (QStringList{"Select Com port", "Remove Com port"}));
    // "Help" on the bar opens the help panel; "Install Help" in "&File" its installation page.
    h.choose("Help1");
    EXPECT_TRUE(h.find<QWidget>("helppnl")->isVisible());
    h.choose("Help1");
    EXPECT_FALSE(h.find<QWidget>("helppnl")->isVisible());
    h.choose("InstallHelp1");
    EXPECT_TRUE(h.find<QWidget>("helppnl")->isVisible());
    EXPECT_EQ(h.find<QLabel>("helptitlelbl")->text(), "Installing Halvex-pro");
}

} // namespace
