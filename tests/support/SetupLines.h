#pragma once

#include <string>
#include <vector>

namespace testsupport {

// A whole setup file "KestraneSetup.kst" as its 34 lines: the station "WKRN", player and button
// colours by name and by number, the library folder, the week schedule and the jingles file
// given, recording options "02:30.0 01.5 02.0 2500   " and the serial port 3. Most lines differ
// from their defaults, so a test sees which ones a load or a save changes.
inline std::vector<std::string> sampleSetupLines(const std::string& libraryDir,
                                                 const std::string& scheduleFile,
                                                 const std::string& jinglesFile) {
    return {"1",         "1",        "1",          "0",        "0",
            "9",         "10",       "7",          "WKRN",     "1",
            "1",         "1",        "1",          "1",        "1",
            "1",         "1",        "0",          "1",        "clBlue",
            "$00112233", "clRed",    "$00445566",  "clLime",   "$00ABCDEF",
            "clSilver",  libraryDir, scheduleFile, "1",        "02:30.0 01.5 02.0 2500   ",
            "0",         "3",        "",           jinglesFile};
}

} // namespace testsupport
