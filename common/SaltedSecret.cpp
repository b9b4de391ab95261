/*
 * Turns a typed secret into a salted hash line and checks later entries against it. Typed text and
 * plain stored values take the same path: normalise, draw a salt, derive the hash, join the fields
 * with '$'. A stored hash line is kept as it is and parsed once on loading, to learn whether it is
 * usable, and again at each comparison.
 */
#include "common/SaltedSecret.h"

#include "platform/Text.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <optional>
#include <string>
#include <vector>

namespace common {
namespace {

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// Bounds the work a stored line can ask of a comparison; parse refuses a higher count.
constexpr int kMaxIterations = 10'000'000;

// Used both when hashing and when comparing. A change here would stop hashes already stored from
// matching.
std::string normalise(std::string_view typed) {
    return platform::toUpperAscii(platform::trim(typed));
}

// PBKDF2 (RFC 8018) with HMAC-SHA256, one output block (32 bytes).
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations) {
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    QByteArray block = salt;
    // The block number 1 as four bytes, high byte first, which PBKDF2 puts after the salt.
    block.append(char(0)).append(char(0)).append(char(0)).append(char(1));
    mac.addData(block);
    QByteArray u = mac.result();
    QByteArray out = u;
    // The first round is done above, so a count of 100000 makes 99999 passes. Each pass hashes the
    // previous result and XORs it into `out`; reset keeps the key.
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int k = 0; k < out.size(); ++k)
            out[k] = char(out[k] ^ u[k]);
    }
    return out;
}

bool constantTimeEqual(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    // Differences are gathered over the full length with no early exit, so the time taken does not
    // tell where the first one lies.
    unsigned char diff = 0;
    for (int i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

struct ParsedHash {
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

std::optional<ParsedHash> parse(std::string_view stored) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : stored) {
        if (c == '$') {
            parts.push_back(part);
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    // The last field has no '$' after it and is added here. Base64 contains no '$', so a whole
    // line always splits into four.
    parts.push_back(part);
    if (parts.size() != 4 || parts[0] != SaltedSecret::kScheme)
        return std::nullopt;
    const auto iterations = platform::parseWholeNumber(parts[1]);
    if (!iterations || *iterations < 1 || *iterations > kMaxIterations)
        return std::nullopt;
    const auto salt = QByteArray::fromBase64Encoding(QByteArray::fromStdString(parts[2]),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    const auto hash = QByteArray::fromBase64Encoding(QByteArray::fromStdString(parts[3]),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.size() != kHashBytes)
        return std::nullopt;
    return ParsedHash{*iterations, salt.decoded, hash.decoded};
}

} // namespace

// `iterations` must be from 1 to kMaxIterations, or parse will refuse the line made here.
SaltedSecret SaltedSecret::fromTyped(std::string_view typed, int iterations) {
    SaltedSecret p;
    const std::string text = normalise(typed);
    if (text.empty())
        return p;
    QByteArray salt(kSaltBytes, '\0');
    // A new salt each time: the same text hashed twice gives two different lines, so compare
    // through matches and not by storedForm.
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray hash = pbkdf2Sha256(QByteArray::fromStdString(text), salt, iterations);
    p.stored_ = std::string(kScheme) + "$" + std::to_string(iterations) + "$" +
                salt.toBase64().toStdString() + "$" + hash.toBase64().toStdString();
    return p;
}

bool SaltedSecret::isStoredForm(std::string_view line) {
    const std::string trimmed = platform::trim(line);
    // Only the prefix is looked at, so a damaged hash line counts as stored form too.
    return trimmed.empty() || trimmed.rfind(std::string(kScheme) + "$", 0) == 0;
}

SaltedSecret SaltedSecret::fromStored(std::string_view line) {
    const std::string trimmed = platform::trim(line);
    if (trimmed.empty())
        return {};
    const std::string prefix = std::string(kScheme) + "$";
    if (trimmed.rfind(prefix, 0) == 0) {
        SaltedSecret p;
        p.stored_ = trimmed;
        // A damaged line keeps its text, so the lock stays on and no entry opens it; taking it as
        // empty would remove the lock.
        if (!parse(trimmed))
            p.damaged_ = true;
        return p;
    }
    // A plain password of an older installation: accepted once, kept only as its hash.
    SaltedSecret p = fromTyped(trimmed);
    p.needsRewrite_ = true;
    return p;
}

bool SaltedSecret::matches(std::string_view typed) const {
    if (!locked() || damaged_)
        return false;
    const auto parsed = parse(stored_);
    if (!parsed)
        return false;
    const std::string text = normalise(typed);
    if (text.empty())
        return false;
    // Salt and count come from the stored line, so hashes made with another count than today's
    // default still match.
    return constantTimeEqual(
        pbkdf2Sha256(QByteArray::fromStdString(text), parsed->salt, parsed->iterations),
        parsed->hash);
}

} // namespace common
