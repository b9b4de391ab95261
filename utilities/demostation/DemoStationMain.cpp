// kestrane-demo-station: creates the demo station in the data root the main program will use,
// when that root holds no station yet. Takes no arguments (any argument prints the usage and
// creates nothing); prints what it did.

#include "platform/SystemPaths.h"
#include "utilities/demostation/DemoStation.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc > 1) {
        std::printf("Usage: %s\n"
                    "Creates the demo station in the data root (./Ombrix if it exists, else the\n"
                    "system drive's default root) when that root holds no station yet.\n",
                    argv[0]);
        return std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h" ? 0 : 2;
    }
    // The same root the main program finds: an "Ombrix" folder in the current folder, else the
    // default root on the system drive.
    std::error_code ec;
    const fs::path beside = fs::current_path(ec) / "Ombrix";
    const fs::path root =
        (!ec && fs::is_directory(beside, ec)) ? beside : platform::defaultDataRoot();
    // A root the audio editor made on its first start holds folders but no station yet.
    if (const fs::path found = kestrane::demo::stationFileIn(root); !found.empty()) {
        std::printf("Data root %s holds a station (%s): nothing to do.\n", root.c_str(),
                    found.c_str());
        return 0;
    }
    std::string error;
    const auto audioSpec = kestrane::demo::defaultDemoStation();
    if (!kestrane::demo::createDemoStation(root, audioSpec, &error)) {
        std::fprintf(stderr, "The demo station could not be created in %s: %s\n", root.c_str(),
                     error.c_str());
        return 1;
    }
    std::printf("Created a demo station in %s:\n"
                "  %zu tone carts in Library, a week schedule whose every hour is automated,\n"
                "  and \"Play On Start.txt\": the station plays as soon as it has started.\n"
                "  To start with an empty data root instead, set KESTRANE_NO_DEMO=1.\n",
                root.c_str(), audioSpec.carts.size());
    return 0;
}
