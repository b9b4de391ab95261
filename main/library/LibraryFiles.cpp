#include "main/library/LibraryFiles.h"

#include "common/AudioLength.h"
#include "common/CartFileName.h"
#include "platform/FileMove.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <functional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrane::library {

namespace fs = std::filesystem;

namespace {

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// Orders as the lower-case forms of the names would, without making them.
int compareIgnoringCase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(lowerAscii(a[i]));
        const auto y = static_cast<unsigned char>(lowerAscii(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// The first eight bytes of the lower-case form as one number that orders as they do (a name
// ending before padded with zero bytes, which no name holds).
std::uint64_t lowerPrefix(std::string_view name) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 8; ++i)
        key = (key << 8) | (i < name.size() ? static_cast<unsigned char>(lowerAscii(name[i])) : 0u);
    return key;
}

} // namespace

bool FolderNames::list(const fs::path& folder, std::vector<std::string>* links) {
    *this = FolderNames{};
    bool unchanged = false;
    return listAgain(folder, links, unchanged);
}

bool FolderNames::listAgain(const fs::path& folder, std::vector<std::string>* links,
                            bool& unchanged) {
    // Names matching the held ones in order are only compared; from the first that differs on,
    // the listing goes into new storage, the names before it copied over.
    FolderNames fresh;
    std::size_t same = 0;
    bool diverged = false;
    // The names take about what the folder's own listing takes on the disk, where the file
    // system says so: room made once, not grown name by name (a library's first listing grew
    // its storage a dozen times, touching twice its size in fresh memory). A folder that once
    // held far more files keeps its size on the disk: the hint is bounded.
    constexpr std::size_t kRoomHintMax = std::size_t{16} << 20;
    std::size_t room = bytes_.size();
    if (struct stat st{}; ::stat(folder.c_str(), &st) == 0 && st.st_size > 0)
        room = std::max(room, std::min(static_cast<std::size_t>(st.st_size), kRoomHintMax));
    auto diverge = [&] {
        diverged = true;
        fresh.bytes_.reserve(room);
        fresh.ends_.reserve(ends_.size());
        fresh.bytes_.assign(bytes_, 0, same == 0 ? 0 : ends_[same - 1]);
        fresh.ends_.assign(ends_.begin(), ends_.begin() + static_cast<std::ptrdiff_t>(same));
    };
    std::function<void(std::string_view)> toLinks;
    if (links)
        toLinks = [links](std::string_view name) { links->emplace_back(name); };
    const bool listed = platform::forEachPlainFile(
        folder,
        [&](std::string_view name) {
            // A file being written the safe way (by this program, the editor or a tool) sits
            // under a temporary name until it is whole: no cart, and the writer still needs it.
            if (platform::isAtomicWriteTemporary(name))
                return;
            if (!diverged) {
                if (same < size() && (*this)[same] == name) {
                    ++same;
                    return;
                }
                diverge();
            }
            fresh.bytes_ += name;
            fresh.ends_.push_back(static_cast<std::uint32_t>(fresh.bytes_.size()));
        },
        toLinks);
    if (links)
        std::sort(links->begin(), links->end());
    unchanged = listed && !diverged && same == size();
    if (!listed)
        *this = FolderNames{};
    else if (!unchanged) {
        if (!diverged)
            diverge(); // names left out at the end
        *this = std::move(fresh);
    }
    return listed;
}

std::vector<std::uint32_t> FolderNames::sortedOrder() const {
    // One sort, of positions rather than names, so a library of tens of thousands of files is
    // not copied around: the first eight lower-case bytes of a name decide nearly every
    // comparison; names equal but for case stand in byte order.
    struct Position {
        std::uint64_t prefix;
        std::uint32_t index;
    };
    std::vector<Position> order(size());
    for (std::uint32_t i = 0; i < order.size(); ++i)
        order[i] = {lowerPrefix((*this)[i]), i};
    std::sort(order.begin(), order.end(), [this](const Position& x, const Position& y) {
        if (x.prefix != y.prefix)
            return x.prefix < y.prefix;
        const std::string_view a = (*this)[x.index], b = (*this)[y.index];
        const int c = compareIgnoringCase(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    std::vector<std::uint32_t> positions;
    positions.reserve(order.size());
    for (const Position& p : order)
        positions.push_back(p.index);
    return positions;
}

std::vector<std::string> GetFilenamesInDirectoryAsStringList(const fs::path& folder,
                                                             std::vector<std::string>* links) {
    FolderNames names;
    names.list(folder, links);
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (const std::uint32_t i : names.sortedOrder())
        sorted.emplace_back(names[i]);
    return sorted;
}

std::optional<FileLeftOut> unplayableLibraryFile(const fs::path& path) {
    common::FileByteSource source(path);
    if (!source.ok())
        return std::nullopt;
    if (source.size() == 0)
        return FileLeftOut{"Empty file left out", "is empty (0 bytes)"};
    const auto data = common::waveDataHeld(source);
    if (!data)
        return std::nullopt;
    // A WAV file that ends inside its header fails when it is cued; one whose data chunk holds
    // nothing airs a moment of dead air each time it plays.
    if (data->headerCut)
        return FileLeftOut{"Cut-short file left out",
                           "ends inside its WAV header, after " + std::to_string(source.size()) +
                               " bytes (cut short, or still being copied)"};
    if (data->held == 0)
        return FileLeftOut{"Empty file left out", "holds a WAV header and no audio after it"};
    if (data->lengthOpen || data->held >= data->declared)
        return std::nullopt;
    const std::uint64_t missing = data->declared - data->held;
    // Writers that round a length, or leave a pad byte out, are no damage: a tenth of a second
    // (the run time's own step) counts, or a kilobyte where the format does not say its rate.
    if (data->bytesPerSecond > 0 ? missing * 10 < data->bytesPerSecond : missing < 1024)
        return std::nullopt;
    std::string amounts;
    if (data->bytesPerSecond > 0) {
        const auto seconds = [&](std::uint64_t bytes) {
            const std::uint64_t tenths = bytes * 10 / data->bytesPerSecond;
            return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
        };
        amounts = seconds(data->held) + " of the " + seconds(data->declared);
    } else {
        amounts =
            std::to_string(data->held) + " of the " + std::to_string(data->declared) + " bytes";
    }
    return FileLeftOut{"Cut-short file left out",
                       "holds " + amounts +
                           " of audio its header declares (cut short, or still being copied)"};
}

platform::CivilTime GetFileCreationTime(const fs::path& path) {
    struct statx st {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &st) != 0) {
        platform::CivilTime fallback;
        fallback.year = 2000;
        fallback.month = 12;
        fallback.day = 31;
        fallback.hour = 23;
        fallback.minute = 59;
        fallback.second = 59;
        fallback.dayOfWeek = 1; // a Sunday
        return fallback;
    }
    const statx_timestamp& ts = (st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_mtime;
    platform::CivilTime t = platform::Clock::toLocal(
        std::chrono::system_clock::time_point{std::chrono::seconds{ts.tv_sec}});
    t.millisecond = 0;
    return t;
}

DeletedFilesMover::DeletedFilesMover(fs::path dataRoot, links::EventLog& log)
    : dataRoot_(std::move(dataRoot)), log_(log) {}

bool DeletedFilesMover::MoveFileToDeletedFolder(const fs::path& path) {
    return MoveFileToDeletedFolder(path, path.filename().string());
}

bool DeletedFilesMover::MoveFileToDeletedFolder(const fs::path& path, const std::string& name) {
    const std::string reason = std::move(moveReasonText);
    moveReasonText.clear();
    const std::string cart = common::GetCartNo(name);

    std::error_code ec;
    fs::create_directories(folder(), ec);
    bool moved = false;
    // The name stays inside the folder: nothing but a file name is taken.
    if (!name.empty() && name != "." && name != ".." && fs::path(name).filename() == name &&
        fs::is_regular_file(path, ec))
        moved = platform::moveReplacing(path, folder() / name);

    // The plain log names the file and why it went: a damaged or foreign file often carries no
    // cart number at all.
    const std::string shown = platform::lineFieldText(name);
    std::string why = platform::trim(reason);
    if (!why.empty() && why.back() == ':')
        why.pop_back();
    const std::string what = platform::trim(cart).empty()
                                 ? "the file " + shown
                                 : "cart number: " + cart + " (file " + shown + ")";
    const std::string because = why.empty() ? "" : " (" + why + ")";
    if (moved) {
        log_.UpdateEventLog("F", "MOVEFILE", reason + name, "",
                            "Moved " + what + " to the Deleted files folder" + because);
    } else {
        // Always logged: a file that cannot leave the library comes back at every scan.
        log_.UpdateEventLog("F", "MOVEFILE", "Could not move: " + name, "",
                            "Error, " + what + " could not be moved to the Deleted files folder" +
                                because);
    }
    return moved;
}

std::vector<std::string> LoadDirectoryToListbox(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    return names;
}

void FolderListingTest::clicked(bool testOn, const fs::path& folder) {
    if (!testOn)
        return;
    shown_ = !shown_;
    if (!shown_)
        return;
    const std::int64_t start = clock_.monotonicMs();
    names_ = LoadDirectoryToListbox(folder);
    dialogs_.message("Elasped time = " + std::to_string(clock_.monotonicMs() - start) +
                     " millisecs");
}

} // namespace kestrane::library
