// Cart file names as the library folder holds them: decode, build, decode again.
#include "common/CartFileName.h"
#include "platform/Text.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    std::string name(reinterpret_cast<const char*>(data), size);
    for (char& c : name)
        if (c == '/' || c == '\0')
            c = '_';
    const std::filesystem::path path = std::filesystem::path("/lib") / name;
    const common::DirectoryInfo entry = common::GetFilenameData(path, {});
    (void)common::ParseFilename(path, {});
    (void)common::GetTextFromFilename(name);
    (void)common::GetMusicCategoriesFromText(name);
    (void)common::GetFilePathByCartno("/lib", {name}, name);
    (void)common::RunTimeToTenthsLenient(name);
    const std::string built = common::DirinfoToFilename(entry);

    // A built name is canonical: decoding and building it again changes nothing after the
    // first normalisation (for names with a plain extension that fit the entry's path).
    const std::string ext = path.extension().string();
    if (built.empty() || size > 200 || ext.size() < 2 || ext.find('+') != std::string::npos ||
        !platform::isValidUtf8(name))
        return 0;
    const std::string again = common::DirinfoToFilename(
        common::GetFilenameData(std::filesystem::path("/lib") / built, {}));
    const std::string third = common::DirinfoToFilename(
        common::GetFilenameData(std::filesystem::path("/lib") / again, {}));
    if (again != third)
        std::abort();
    return 0;
}
