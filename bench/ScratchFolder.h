#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace kestrane::bench {

// A folder of this benchmark run's own under the temp folder (its name holds the process id).
inline std::filesystem::path makeScratchFolder(const std::string& prefix) {
    const std::filesystem::path d =
        std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
}

// Runs the benchmarks the command line selects, then removes the run's scratch folder.
inline int runBenchmarksThenRemove(int argc, char** argv, const std::filesystem::path& scratch) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return 0;
}

} // namespace kestrane::bench
