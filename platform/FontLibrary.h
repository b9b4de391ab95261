#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The fonts a program can use: the font files installed on the system, and fonts loaded for
// this program alone (nothing written to the system, nothing to restart).
namespace platform {

// The face every program writes its windows' texts in, best first: the station PCs' Arial where
// it is installed, its metric twin Liberation Sans, else DejaVu Sans, which the programs depend
// on (scripts/setup installs it). The windows are laid out to hold their texts in each of them.
const std::vector<std::string>& programFontFamilies();
// The face's families as a style sheet names them ("Arial, \"Liberation Sans\", ...").
std::string programFontFamilyRule();
// The size of a program's texts where its window names none.
constexpr int kProgramFontPixels = 12;
// Makes that face, at that size, the running application's own: without it a desktop's
// default face (Noto Sans, Cantarell...) would take its place, with other widths and heights
// than the windows were laid out for. Each program calls it as it starts; a program whose window
// is scaled to its screen calls it again with the size at that scale.
void useProgramFont(int pixels = kProgramFontPixels);

class FontLibrary {
public:
    virtual ~FontLibrary() = default;
    // The file names (without folder) of the fonts installed on the system.
    virtual std::vector<std::string> systemFontFiles() const = 0;
    // Loads a font file for this program only; false when it is no font or cannot be read.
    virtual bool loadForProgram(const std::filesystem::path& file) = 0;
};

// The system's font folders (those fontconfig reads: /usr/share/fonts, /usr/local/share/fonts,
// the user's fonts folders); loading goes through the Qt font database of the running
// application (no application: nothing is loaded).
class SystemFontLibrary final : public FontLibrary {
public:
    std::vector<std::string> systemFontFiles() const override;
    bool loadForProgram(const std::filesystem::path& file) override;
};

// For tests: the system's fonts as given; every file loaded recorded. A file whose name is in
// `unreadable` fails to load.
class FakeFontLibrary final : public FontLibrary {
public:
    std::vector<std::string> systemFontFiles() const override { return files; }
    bool loadForProgram(const std::filesystem::path& file) override {
        for (const auto& u : unreadable)
            if (file.filename() == u)
                return false;
        loaded.push_back(file);
        return true;
    }

    std::vector<std::string> files;
    std::vector<std::string> unreadable;
    std::vector<std::filesystem::path> loaded;
};

} // namespace platform
