/*
 * Builds the tool's settings from the registry with a built-in fallback for each value, so a PC
 * with no entries still gets a complete set. Override codes from either source go through
 * SaltedSecret::fromStored, so only their stored, hashed form is handled.
 */
#include "utilities/corvextools/CorvexSettings.h"

#include "platform/Text.h"

namespace kestrane::corvextools {

std::vector<std::string> defaultOverrideCodes() {
    // Hashes only: the codes themselves are in no file of the program.
    return {"pbkdf2-sha256$100000$y+xwfh7Wjrc3GRUwp8ayqQ==$"
            "IWYQYah5d6F9BEOPd8iGmrPv8d7i1DB/MaxuEv8Mb4k=",
            "pbkdf2-sha256$100000$D4JTfjP2AdCGMBxPEbv6mA==$"
            "cjE+IYuZCma0YHKtFndSeg4XA9sdH3BaQKOWmkX6M5Y=",
            "pbkdf2-sha256$100000$3+wtSW+tPqZni44qdYMDQw==$"
            "HVTg1Ns+7X31NHvAG6BCaGQvvT1EGouWHYXfBn1u2Tg="};
}

CorvexSettings readCorvexSettings(const platform::Registry& registry) {
    CorvexSettings s;
    for (int i = 1; i <= 3; ++i)
        if (auto v = registry.readString(kSettingsKey, "Override code " + std::to_string(i)))
            if (!platform::trim(*v).empty())
                s.overrideCodes.push_back(common::SaltedSecret::fromStored(*v));
    // The built-in codes step in only when all three entries are missing or blank; a single filled
    // one, say "Override code 2" alone, replaces the whole set.
    if (s.overrideCodes.empty())
        for (const auto& stored : defaultOverrideCodes())
            s.overrideCodes.push_back(common::SaltedSecret::fromStored(stored));
    if (auto v = registry.readString(kSettingsKey, "Sound manager");
        v && !platform::trim(*v).empty())
        s.soundManagerCommand = platform::trim(*v);
    return s;
}

} // namespace kestrane::corvextools
