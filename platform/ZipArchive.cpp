/*
 * Builds a zip in memory with libzip, optionally puts an extractor stub in front, and writes the
 * result to disk in one step. writeZip() runs the job in order: read the stub, make the folder,
 * buildZip(), shiftZipOffsets() when there is a stub, then atomicWrite(). The target is not
 * touched until the complete bytes exist, so a failure in an earlier step leaves it alone. The
 * offset code works on the raw zip records and checks them all before it changes one.
 */
#include "platform/ZipArchive.h"

#include "platform/Files.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <sys/stat.h>

namespace platform {
namespace {

// Signatures as read32() returns them: the file holds the bytes in the opposite order, starting
// with "PK".
constexpr std::uint32_t kEndOfCentralDirectory = 0x06054b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
// The sizes of the fixed parts only; names, extra fields and comments follow them.
constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kCentralHeaderSize = 46;

// Zip numbers are stored low byte first. Without the unsigned cast a byte such as 0xFF could be
// sign-extended and set all the higher bits. The caller must make sure that four bytes exist at
// `at`.
std::uint32_t read32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t read16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

void write32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The end record: the last "PK\5\6" whose comment length reaches exactly to the end.
std::optional<std::size_t> findEndRecord(const std::string& zip) {
    if (zip.size() < kEndRecordSize)
        return std::nullopt;
    const std::size_t last = zip.size() - kEndRecordSize;
    // A comment has at most 65535 bytes, so the record cannot start earlier than this.
    const std::size_t first = last > 0xFFFF ? last - 0xFFFF : 0;
    // Goes backwards from `last` to `first`, both included; comparing before the decrement lets
    // the unsigned index reach 0. The length check rejects a signature that merely occurs inside a
    // comment: in a zip of 122 bytes without a comment, only offset 100 fits (100 + 22 + 0).
    for (std::size_t at = last + 1; at-- > first;) {
        if (read32(zip, at) == kEndOfCentralDirectory &&
            at + kEndRecordSize + read16(zip, at + 20) == zip.size())
            return at;
    }
    return std::nullopt;
}

ZipOutcome failed(ZipFailure failure, std::string detail) {
    return ZipOutcome{failure, std::move(detail), 0};
}

// Drops an archive without writing it. Only the early returns get here, since a successful close
// releases the pointer first.
struct ArchiveCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct SourceFree {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};

// The zip's bytes, built in memory.
ZipOutcome buildZip(const ZipJob& job, std::string& bytes) {
    zip_error_t error;
    zip_error_init(&error);
    // An empty source that libzip enlarges as it writes. It is declared before the archive, so the
    // archive is destroyed first.
    std::unique_ptr<zip_source_t, SourceFree> buffer(
        zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer)
        return failed(ZipFailure::Write, zip_error_strerror(&error));
    // The archive frees its source when it closes; the buffer must live on to be read.
    zip_source_keep(buffer.get());
    std::unique_ptr<zip_t, ArchiveCloser> archive(
        zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
    if (!archive) {
        const std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        return failed(ZipFailure::Write, why);
    }
    for (const ZipEntry& e : job.entries) {
        zip_int64_t index = -1;
        if (!e.name.empty() && e.name.back() == '/') {
            index = zip_dir_add(archive.get(), e.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // Start 0 and length -1 mean the whole file.
            zip_source_t* file = zip_source_file(archive.get(), e.source.c_str(), 0, -1);
            if (!file)
                return failed(ZipFailure::Read,
                              e.source.string() + ": " + zip_strerror(archive.get()));
            // A file entry with a name already in the archive replaces the earlier one.
            index = zip_file_add(archive.get(), e.name.c_str(), file,
                                 ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            // libzip takes over the source only when the add succeeds; after a failure it is still
            // ours to free.
            if (index < 0) {
                zip_source_free(file);
            } else if (storedWithoutCompression(e.name)) {
                zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index),
                                         ZIP_CM_STORE, 0);
            } else {
                zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index),
                                         ZIP_CM_DEFLATE, static_cast<zip_uint32_t>(job.level));
            }
        }
        if (index < 0)
            return failed(ZipFailure::Write, e.name + ": " + zip_strerror(archive.get()));
    }
    if (!job.comment.empty())
        zip_set_archive_comment(
            archive.get(), job.comment.data(),
            static_cast<zip_uint16_t>(std::min<std::size_t>(job.comment.size(), 0xFFFF)));
    // The entries' files are read here.
    if (zip_close(archive.get()) != 0) {
        // Both are copied out now, because the archive is discarded on return and its error goes
        // with it.
        const int code = zip_error_code_zip(zip_get_error(archive.get()));
        const std::string why = zip_strerror(archive.get());
        const bool reading = code == ZIP_ER_READ || code == ZIP_ER_OPEN || code == ZIP_ER_NOENT;
        return failed(reading ? ZipFailure::Read : ZipFailure::Write, why);
    }
    archive.release(); // closed: libzip has freed it

    // Still valid after the close, thanks to the extra reference taken above.
    zip_source_t* src = buffer.get();
    zip_stat_t st;
    if (zip_source_stat(src, &st) != 0 || zip_source_open(src) != 0)
        return failed(ZipFailure::Write, "the archive could not be read back");
    bytes.resize(static_cast<std::size_t>(st.size));
    const zip_int64_t got = zip_source_read(src, bytes.data(), bytes.size());
    zip_source_close(src);
    if (got != static_cast<zip_int64_t>(bytes.size()))
        return failed(ZipFailure::Write, "the archive could not be read back");
    return {};
}

} // namespace

bool storedWithoutCompression(std::string_view name) {
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    // The extension starts at the last dot and is compared in lower case: "BACKUP.ZIP" gives
    // ".zip" and is stored.
    std::string ext(name.substr(dot));
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static constexpr std::array<std::string_view, 4> kArchives = {".zip", ".lzh", ".arj", ".zoo"};
    return std::find(kArchives.begin(), kArchives.end(), ext) != kArchives.end();
}

bool shiftZipOffsets(std::string& zip, std::uint64_t by) {
    const auto end = findEndRecord(zip);
    if (!end)
        return false;
    // Fields of the end record: the number of entries at 10, the size of the central directory at
    // 12 and its start at 16.
    const std::uint16_t entries = read16(zip, *end + 10);
    const std::uint32_t cdSize = read32(zip, *end + 12);
    const std::uint32_t cdStart = read32(zip, *end + 16);
    // All-ones values mark a zip64 archive, whose real numbers are kept elsewhere. The sum is made
    // in 64 bits so that it cannot wrap.
    if (cdStart == 0xFFFFFFFF || entries == 0xFFFF ||
        static_cast<std::uint64_t>(cdStart) + cdSize > *end)
        return false;
    // Check every header before changing one, so a bad zip stays as it was.
    std::vector<std::size_t> offsets;
    std::size_t at = cdStart;
    for (std::uint16_t i = 0; i < entries; ++i) {
        if (at + kCentralHeaderSize > *end || read32(zip, at) != kCentralHeader)
            return false;
        const std::uint32_t local = read32(zip, at + 42);
        // The largest offset allowed is 0xFFFFFFFE, because the next value is the zip64 mark.
        if (local == 0xFFFFFFFF || local + by > 0xFFFFFFFE)
            return false;
        offsets.push_back(at + 42);
        // Name, extra field and comment vary in length: a name of 8 bytes and nothing else puts
        // the next header 54 bytes on.
        at +=
            kCentralHeaderSize + read16(zip, at + 28) + read16(zip, at + 30) + read16(zip, at + 32);
    }
    if (cdStart + by > 0xFFFFFFFE)
        return false;
    // With a stub of 60000 bytes, an entry at 0 moves to 60000 and one at 500 to 60500.
    for (const std::size_t o : offsets)
        write32(zip, o, static_cast<std::uint32_t>(read32(zip, o) + by));
    write32(zip, *end + 16, static_cast<std::uint32_t>(cdStart + by));
    return true;
}

ZipOutcome writeZip(const ZipJob& job) {
    if (job.entries.empty())
        return failed(ZipFailure::NothingToDo, "no files to archive");
    std::string stub;
    if (!job.stub.empty()) {
        auto bytes = readFile(job.stub);
        // An empty stub file is refused too, since an empty `stub` below means a plain zip.
        if (!bytes || bytes->empty())
            return failed(ZipFailure::CantOpenStub, job.stub.string() + " cannot be read");
        stub = std::move(*bytes);
    }
    std::error_code ec;
    const auto folder = job.target.parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ec);
        if (ec)
            return failed(ZipFailure::CantCreateDirectory, folder.string() + ": " + ec.message());
    }
    std::string zip;
    if (auto built = buildZip(job, zip); !built.ok())
        return built;
    if (!stub.empty() && !shiftZipOffsets(zip, stub.size()))
        return failed(ZipFailure::Structure, "the archive is too large for a self-extractor");
    std::string error;
    const std::string bytes = stub + zip;
    if (!atomicWrite(job.target, bytes, &error))
        return failed(ZipFailure::Write, error);
    // A self-extractor runs as a program.
    if (!stub.empty())
        ::chmod(job.target.c_str(), S_IRWXU);
    // The size includes the stub.
    return ZipOutcome{ZipFailure::None, {}, bytes.size()};
}

} // namespace platform
