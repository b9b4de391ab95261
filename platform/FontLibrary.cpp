/*
 * Keeps one ordered list of font families and feeds it to both the style sheet rule and the
 * application font, so the two agree. Apart from that, it walks the font folders for file names
 * and registers single files with Qt, which needs a running application.
 */
#include "platform/FontLibrary.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

const std::vector<std::string>& programFontFamilies() {
    static const std::vector<std::string> families = {"Arial", "Liberation Sans", "DejaVu Sans"};
    return families;
}

std::string programFontFamilyRule() {
    std::string rule;
    // Only a family with a blank is quoted, and the comma is skipped while the rule is still
    // empty.
    for (const auto& family : programFontFamilies())
        rule += (rule.empty() ? "" : ", ") +
                (family.find(' ') == std::string::npos ? family : "\"" + family + "\"");
    return rule;
}

void useProgramFont(int pixels) {
    if (!QGuiApplication::instance())
        return;
    QStringList families;
    for (const auto& family : programFontFamilies())
        families << QString::fromStdString(family);
    // Starting from the current font keeps its other attributes, such as weight.
    QFont font = QGuiApplication::font();
    font.setFamilies(families);
    font.setPixelSize(pixels);
    QGuiApplication::setFont(font);
}

std::vector<std::string> SystemFontLibrary::systemFontFiles() const {
    std::vector<fs::path> folders = {"/usr/share/fonts", "/usr/local/share/fonts"};
    // An empty variable counts as unset; otherwise the path would become the relative "fonts".
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        folders.emplace_back(fs::path(data) / "fonts");
    if (const char* home = std::getenv("HOME"); home && *home) {
        folders.emplace_back(fs::path(home) / ".local" / "share" / "fonts");
        folders.emplace_back(fs::path(home) / ".fonts");
    }
    std::vector<std::string> out;
    for (const auto& folder : folders) {
        std::error_code ec;
        fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied,
                                            ec);
        // A missing folder sets ec at construction and is skipped; a failed increment ends only
        // that folder's walk, keeping names already found.
        for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file(ec))
                out.push_back(it->path().filename().string());
    }
    return out;
}

bool SystemFontLibrary::loadForProgram(const fs::path& file) {
    if (!QGuiApplication::instance())
        return false;
    return QFontDatabase::addApplicationFont(QString::fromStdString(file.string())) != -1;
}

} // namespace platform
