#pragma once

#include <string>
#include <string_view>

namespace common {

// A secret the operator types (the setup screen's password, the interface-unit test tool's
// override codes), kept only as a salted PBKDF2-HMAC-SHA256 hash of its normalised text
// (trimmed, upper-cased: the programs compare such entries that way). The stored form describes
// itself: "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>"; an empty stored form means
// no lock. A line in any other form is a plain value of an older installation: it is hashed
// when read and `needsRewrite` tells the owner to store it anew. Neither the typed text nor the
// stored form is ever logged or shown.
class SaltedSecret {
public:
    static constexpr int kDefaultIterations = 100000;
    static constexpr std::string_view kScheme = "pbkdf2-sha256";

    SaltedSecret() = default;

    // From the stored line (line 1 of the password file, a settings value).
    static SaltedSecret fromStored(std::string_view line);
    // The stored line is no plain value: empty (no lock) or the hash form. Cheap: nothing is
    // hashed.
    static bool isStoredForm(std::string_view line);
    // From the typed text; blanks only mean no lock.
    static SaltedSecret fromTyped(std::string_view typed, int iterations = kDefaultIterations);

    bool locked() const { return !stored_.empty(); }
    // The typed text, trimmed and upper-cased, is the password. An unlocked password matches
    // nothing: there is nothing to enter.
    bool matches(std::string_view typed) const;
    // What is stored: "" or the hash form.
    const std::string& storedForm() const { return stored_; }
    // Loaded from a plain value: the file must be written again, as a hash.
    bool needsRewrite() const { return needsRewrite_; }

private:
    std::string stored_;
    bool needsRewrite_ = false;
    bool damaged_ = false; // a hash line that cannot be parsed: locked, matches nothing
};

} // namespace common
