#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The fonts a program can use: the font files installed on the system, and fonts loaded for
// this program alone (nothing written to the system, nothing to restart).
namespace platform {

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
