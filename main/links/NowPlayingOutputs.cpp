/*
 * Turns a log entry into short texts, writes them to files and sends some of them to two serial
 * ports. RBDSOut builds the RDS text and the three streaming lines, then hands them to writeFile,
 * sendRds and sendStreaming; writeStreamingFiles builds the XML and the "~"-separated line and
 * only writes files. The two setup methods open a port and raise its ready flag, and until then
 * the send methods turn text away while the files are still written. The setter of each status
 * label keeps its text as well as showing it, so a view attached later can catch up.
 */
#include "main/links/NowPlayingOutputs.h"

#include "main/links/EventLogLines.h"
#include "main/links/NowPlayingText.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <system_error>

namespace kestrane::links {
namespace {

namespace fs = std::filesystem;
namespace np = nowplaying;

// Only membership counts here, so the order of the letters has no effect.
constexpr const char* kOnAirTypes = "SMNWROPJ";

bool isOnAir(const std::string& type) {
    // The length test comes first: it keeps type[0] off an empty string and turns down longer
    // types such as "MS", whose first letter alone would match.
    return type.size() == 1 && std::string_view(kOnAirTypes).find(type[0]) != std::string::npos;
}

// A setup line as the log and the labels show it: without control characters, not too long.
std::string shown(const std::string& line) {
    // Control characters go before the cut, so they use up none of the 40 characters.
    return platform::cutChars(nowplaying::withoutControls(line), 40);
}

} // namespace

// No port is opened here: both ready flags start false, and sends are refused until openPorts or a
// setup method has run. The log, unit, next outputs, file replacer and registry are held by
// reference and must outlive this object.
NowPlayingOutputs::NowPlayingOutputs(Ports ports, Places places, platform::TimerService& timers,
                                     const platform::Registry& registry)
    : ports_(ports), places_(std::move(places)), registry_(registry),
      rdsPort_(timers, "ApdComPort3"), streamingPort_(timers, "ApdComPort4") {}

// ---------------------------------------------------------------------------------------------
// Files and markers.
// ---------------------------------------------------------------------------------------------

bool NowPlayingOutputs::marker(const char* name) const {
    std::error_code ec;
    // With the error_code form a folder that can't be looked at counts as "no marker" instead of
    // throwing in the middle of an entry.
    return fs::exists(servicesFolder() / name, ec);
}

bool NowPlayingOutputs::eitherMarker(const char* a, const char* b) const {
    return marker(a) || marker(b);
}

// Callers take nullopt as "no such setting" and keep their default, so a missing file is no error.
std::optional<std::string> NowPlayingOutputs::firstLineOf(const fs::path& file) const {
    std::error_code ec;
    if (!fs::exists(file, ec))
        return std::nullopt;
    return platform::readFirstLine(file);
}

// Skips the write when the remembered bytes match and the file still has their size. For example,
// a 65-byte line written before is left alone while the file is 65 bytes long, but is written
// again once the file has been deleted (file_size then sets ec) or cut short.
void NowPlayingOutputs::writeFile(const fs::path& file, const std::string& bytes) {
    // A failed write is learned of here, at the next call for the same file. Dropping the
    // remembered bytes first is what makes the same text go out again; otherwise the comparison
    // below could take it for already written.
    if (ports_.files.takeFailure(file))
        written_.erase(file);
    const auto last = written_.find(file);
    if (last != written_.end() && last->second == bytes) {
        std::error_code ec;
        const auto size = fs::file_size(file, ec);
        if (!ec && size == bytes.size())
            return;
    }
    ports_.files.replace(file, bytes);
    // Recorded without waiting for a result, which is why the failure check at the top has to come
    // before the comparison.
    written_[file] = bytes;
}

void NowPlayingOutputs::setRdsStatus(std::string text) {
    rdsStatus_ = std::move(text);
    // view_ is never null: it starts at defaultView_ and detachView puts it back there, so no
    // check is needed.
    view_->showRdsStatus(rdsStatus_);
}

void NowPlayingOutputs::setStreamingStatus(std::string text) {
    streamingStatus_ = std::move(text);
    view_->showStreamingStatus(streamingStatus_);
}

// ---------------------------------------------------------------------------------------------
// The RDS text and the streaming lines.
// ---------------------------------------------------------------------------------------------

std::optional<std::string> NowPlayingOutputs::taggedText(const std::string& code) const {
    // Looks for a file named after the code, ignoring case and outer spaces: code " ab12 " becomes
    // "AB12" and matches "ab12.txt", whose name without its last four characters is "ab12".
    const std::string wanted = platform::toUpperAscii(platform::trim(code));
    // Without this a blank code would match a file named just ".txt", whose stem is empty.
    if (wanted.empty())
        return std::nullopt;
    const fs::path folder = places_.rootDir / kTaggedTextFolder;
    for (const std::string& name : platform::listPlainFiles(folder)) {
        // The name without its last four characters (the extension with its dot).
        if (name.size() < 4 || platform::toUpperAscii(name.substr(0, name.size() - 4)) != wanted)
            continue;
        if (auto line = platform::readFirstLine(folder / name))
            return *line;
        // The first matching name decides. If its first line can't be had, the search ends and
        // rdsText falls back to the call letters.
        return std::nullopt;
    }
    return std::nullopt;
}

// Picks the text by precedence: call-letters mode, then title and artist for type "M", then the
// tagged text of the code, then the call letters. Type "M" is compared exactly as it came, without
// trimming.
std::string NowPlayingOutputs::rdsText(const std::string& mode, const std::string& type,
                                       const std::string& code, const std::string& title,
                                       const std::string& artist) const {
    const std::string callLetters = np::withoutControls(platform::trim(settings_.callLetters));
    if (platform::equalsIgnoreCase(mode, "callletters"))
        return callLetters;
    if (type == "M")
        return platform::trim(title) + "   " + np::artistOf(artist);
    // The line comes from a file, not from the entry RBDSOut has already cleaned, so its control
    // characters are removed here.
    if (auto line = taggedText(code))
        return np::withoutControls(*line);
    return callLetters;
}

void NowPlayingOutputs::RBDSOut(const std::string& mode, const std::string& type,
                                const std::string& code, const std::string& title,
                                const std::string& artist, const std::string& runtime) {
    const bool callLetterMode = platform::equalsIgnoreCase(mode, "callletters");
    // Control characters go before anything is cut or joined.
    const std::string cleanTitle = np::withoutControls(title);
    const std::string cleanArtist = np::withoutControls(artist);
    // The cleaned code is both the key for the tagged text file and a field of the streaming
    // lines.
    const std::string cleanCode = np::withoutControls(code);

    // 1, 2. The RDS text and its four files, none with a line end.
    const std::string text = rdsText(mode, type, cleanCode, cleanTitle, cleanArtist);
    const std::string text63 = platform::fitChars(text, kRdsShort);
    const std::string text127 = platform::fitChars(text, kRdsLong);
    const fs::path services = servicesFolder();
    // Encoders and the station's other programs read these in Windows-1252, one byte a
    // character: "63 characters" are 63 bytes.
    writeFile(places_.rootDir / "KestraneLogs" / "RBDS Text.txt", platform::utf8ToCp1252(text63));
    writeFile(services / "RDS Text (64).txt", platform::utf8ToCp1252(text63));
    writeFile(services / "RDS Text (128).txt", platform::utf8ToCp1252(text127));
    writeFile(services / "RDS Text (all).txt", platform::utf8ToCp1252(text));

    // 3. The length the encoder takes, then the encoders' prefixes, each put in front of the
    // text so far.
    std::string send = text63;
    // A missing file, or any first line other than "128" or "ALL" in either case, keeps the
    // 63-character text.
    if (const auto length = firstLineOf(services / "RDS Text Length.txt")) {
        const std::string l = platform::toUpperAscii(platform::trim(*length));
        if (l == "128")
            send = text127;
        else if (l == "ALL")
            send = text;
    }
    // The prefixes are added after the length was chosen, so they are not counted in it. The
    // markers don't exclude each other: with the first two present the text starts "DPS=ps_text=",
    // with all three "XPSD=DPS=ps_text=".
    if (marker("Audemat RDS Enabled.txt"))
        send = "ps_text=" + send;
    if (marker("Inovonics RDS Enabled.txt"))
        send = "DPS=" + send;
    if (marker("BE RDS Enabled.txt"))
        send = "XPSD=" + send;

    // 4. The encoder's port.
    sendRds(send);

    // 5.-8. The streaming lines; in call-letters mode every field is empty but the type.
    np::StreamingFields f;
    f.typeLetter = callLetterMode ? "O" : np::streamingTypeLetter(type);
    // The fields left out in call-letters mode stay at their default, so title and artist don't
    // reach the streaming lines even if the caller passed them.
    if (!callLetterMode) {
        f.title = platform::trim(cleanTitle);
        f.artist = np::artistOf(cleanArtist);
        f.code = platform::trim(cleanCode);
        f.runtime = np::withoutControls(runtime);
    }
    // The streaming lines, files and port alike, are Windows-1252 too.
    const std::string line1 = np::format1Line(f);
    // Both names get the same bytes whether or not a marker exists; the markers below decide only
    // about the port. The port gets the line without "\r\n", as sendStreaming adds the receiver's
    // own ending.
    writeFile(services / "BE TRE.txt", platform::utf8ToCp1252(line1 + "\r\n"));
    writeFile(services / "Format 1.txt", platform::utf8ToCp1252(line1 + "\r\n"));
    if (eitherMarker("BE TRE enabled.txt", "Format 1 enabled.txt"))
        sendStreaming(1, line1);

    const std::string line2 = np::format2Line(f);
    writeFile(services / "SurferNETWORK.txt", platform::utf8ToCp1252(line2 + "\r\n"));
    writeFile(services / "Format 2.txt", platform::utf8ToCp1252(line2 + "\r\n"));
    if (eitherMarker("SurferNETWORK enabled.txt", "Format 2 enabled.txt"))
        sendStreaming(2, line2);

    const std::string line3 = np::format3Line(f);
    writeFile(services / "Triton.txt", platform::utf8ToCp1252(line3 + "\r\n"));
    writeFile(services / "Format 3.txt", platform::utf8ToCp1252(line3 + "\r\n"));
    if (eitherMarker("Triton enabled.txt", "Format 3 enabled.txt"))
        sendStreaming(3, line3);
}

void NowPlayingOutputs::sendRds(const std::string& text) {
    // Tested before the blank check, so the label tells of a closed port even when there is
    // nothing to send.
    if (!rdsReady_) {
        setRdsStatus("RBDS Port closed");
        return;
    }
    if (platform::trim(text).empty())
        return;
    rdsPort_.flushInput();
    // The port gets Windows-1252 while the label below gets the text as it was before conversion.
    // The "\r" is added here, after control characters were removed from the parts, so it is the
    // one that ends the command.
    if (rdsPort_.write(platform::utf8ToCp1252(text) + "\r")) {
        setRdsStatus(text);
        return;
    }
    // rdsReady_ stays set after a failed write, so the next entry tries the port again.
    setRdsStatus("RBDS Port Errored (send)");
    ports_.log.UpdateEventLog("X", "COM3", "RBDS error (send)", "",
                              "Error: sending output from Com 3 for RBDS");
}

// format must be 1, 2 or 3: it indexes the table below as format - 1, without a range check.
void NowPlayingOutputs::sendStreaming(int format, const std::string& line) {
    struct Receiver {
        const char* failure; // the label's text
        const char* title;   // the log entry's title
        const char* name;    // the receiver in the log message
        const char* ending;
    };
    // The rows must stay in format order. The first receiver's line ends in "\r" alone on the
    // port, although its files end in "\r\n".
    static constexpr Receiver kReceivers[] = {
        {"TRE Send Error", "TRE error (send)", "BE TRE", "\r"},
        {"SurfNet Send Error", "SurferNET error (send)", "SurferNETWORK", "\r\n"},
        {"Triton Send Error", "Triton error (send)", "Triton", "\r\n"},
    };
    const Receiver& r = kReceivers[format - 1];
    if (!streamingReady_) {
        // Only Format 3 says that its port was not ready.
        if (format == 3)
            ports_.log.UpdateEventLog("X", "COM4", r.title, "", "Com 4 OK is false for Triton");
        return;
    }
    if (platform::trim(line).empty())
        return;
    streamingPort_.flushInput();
    if (streamingPort_.write(platform::utf8ToCp1252(line) + r.ending)) {
        setStreamingStatus("Com Port 4 Status: " + line);
        return;
    }
    // As with the RDS port, the ready flag is kept, so a failed send doesn't stop later ones.
    setStreamingStatus(std::string("Com Port 4 Status: ") + r.failure);
    ports_.log.UpdateEventLog("X", "COM4", r.title, "",
                              std::string("Error: sending output from Com 4 for ") + r.name);
}

// ---------------------------------------------------------------------------------------------
// The streaming services' files.
// ---------------------------------------------------------------------------------------------

void NowPlayingOutputs::writeStreamingFiles(const NowPlayingEntry& entry) {
    const fs::path services = servicesFolder();
    // Trimmed because the tests below are exact: "M " would be neither on air nor music.
    const std::string type = platform::trim(entry.type);
    np::NowPlayingFields f;
    f.type = type;
    f.title = platform::trim(np::withoutControls(entry.title));
    f.artist = np::artistOf(np::withoutControls(entry.artist));
    f.runtime = np::withoutControls(entry.runtime);
    if (type == "M") {
        // A copy, because the trimming changes its argument and the entry is const. Other types
        // leave the album empty.
        std::string album = entry.album;
        TrimUnprintableCharsFromString(album);
        f.album = album;
    }

    // An entry of another type leaves both pairs of XML files as they are, so they go on showing
    // the last on-air entry.
    if (isOnAir(type)) {
        // The music-only markers hold back Format 4 alone. With one present, an on-air type "S"
        // leaves the Format 4 files at the last music entry but still updates the Format 5 files.
        const bool musicOnly = eitherMarker("SecureNet Music Only.txt", "Format 4 Music Only.txt");
        if (!musicOnly || type == "M") {
            const std::string xml = np::format4Xml(f);
            writeFile(services / "SecureNet.xml", xml);
            writeFile(services / "Format 4.xml", xml);
        }
        const std::string xml5 = np::format5Xml(f);
        writeFile(services / "Live365.xml", xml5);
        writeFile(services / "Format 5.xml", xml5);
    }

    // Format 6: the older twin's settings are read first, so the Format 6 files win.
    const std::string twin = kFormat6Twin;
    std::string otherTypes;
    for (const std::string& name :
         {twin + " Categories.txt", std::string("Format 6 Categories.txt")})
        if (auto line = firstLineOf(services / name))
            otherTypes = *line;
    std::string secondPath;
    for (const std::string& name : {twin + " Path.txt", std::string("Format 6 Path.txt")})
        if (auto line = firstLineOf(services / name))
            secondPath = platform::trim(*line);

    // An entry that is no play gets 0 seconds, whatever its cartRuntime holds.
    const std::int64_t seconds = entry.play ? runtimeWholeSeconds(entry.cartRuntime) : 0;
    // The "~"-separated line is read like the streaming lines, in Windows-1252; the XML files
    // above stay in the UTF-8 their first line declares.
    const std::string line = platform::utf8ToCp1252(
        np::format6Line(np::format6Category(type, otherTypes), f, seconds) + "\r\n");
    writeFile(services / "Format 6.txt", line);
    writeFile(services / (twin + " Test.txt"), line);
    // The extra copy is optional: with no path file, or a blank path, only the two files in the
    // services folder are written.
    if (!secondPath.empty())
        writeFile(fs::path(secondPath), line);
}

// ---------------------------------------------------------------------------------------------
// The ports.
// ---------------------------------------------------------------------------------------------

bool NowPlayingOutputs::isUnitPort(int comNumber) const {
    // While the unit has no COM number nothing can clash and every port is allowed, so the answer
    // is only as good as the moment of asking.
    const auto unit = ports_.unit.unitComNumber();
    if (!unit)
        return false;
    if (*unit == comNumber)
        return true;
    // Two COM numbers the registry maps to one device are one port.
    std::error_code ec;
    const fs::path mine = registry_.serialPortDevice(comNumber);
    const fs::path theirs = registry_.serialPortDevice(*unit);
    // Equal paths are the quick case; equivalent also finds two names for one device, such as a
    // link and its target. If it fails, it returns false and the ports count as different.
    return mine == theirs || fs::equivalent(mine, theirs, ec);
}

void NowPlayingOutputs::SetupRBDSComport() {
    // 1. The setup file: the one in "Streaming Services" wins over the older one.
    rdsReady_ = false;
    fs::path file = servicesFolder() / "RDS Encoder Comport Setup.txt";
    std::error_code ec;
    if (!fs::exists(file, ec))
        file = places_.rootDir / "KestraneSetup" / "RBDS.txt";
    if (!fs::exists(file, ec)) {
        // 2.
        setRdsStatus("Port not assigned");
        ports_.log.UpdateEventLog("X", "COM3", "RBDS port not assigned", "",
                                  "RBDS com port 3 not assigned");
        return;
    }
    // The file exists but may still be unreadable, which is reported as a setup error and not as
    // an unassigned port.
    const auto lines = platform::readTextLines(file);
    if (!lines) {
        ports_.log.UpdateEventLog("X", "COM3", "RBDS setup error", "", "");
        rdsPort_.close();
        setRdsStatus("Error assigning RBDS com port!");
        return;
    }
    // Line one is the COM number, line two the baud rate. A file with fewer lines gives empty text
    // here, not a read past the end.
    const std::string line1 = shown(lines->size() > 0 ? (*lines)[0] : "");
    const std::string line2 = shown(lines->size() > 1 ? (*lines)[1] : "");
    const auto number = platform::parseWholeNumber(line1);
    const auto baud = platform::parseWholeNumber(line2);
    // 3. Never the interface unit's port.
    if (number && isUnitPort(*number)) {
        rdsPort_.close();
        setRdsStatus("Error: RBDS assigned to Corvex port!");
        return;
    }
    // 4.
    std::string error;
    // The tests run left to right, so open is reached only with both numbers read and a COM number
    // above 0; "0" goes to the error branch.
    if (number && *number > 0 && baud &&
        rdsPort_.open(registry_.serialPortDevice(*number), *baud, &error)) {
        const std::string n = std::to_string(*number);
        const std::string b = std::to_string(*baud);
        ports_.log.UpdateEventLog("X", "COM3", "set to Com #" + n, "",
                                  "RBDS Com 3 set to Com #" + n + " and Baud: " + b);
        rdsReady_ = true;
        setRdsStatus("RBDS Port: " + n + ", Baud: " + b);
        return;
    }
    // 5.
    rdsReady_ = false;
    // Logs the lines as text, since the numbers may not have parsed: a first line "abc" gives
    // "RBDS setup error Port #abc".
    ports_.log.UpdateEventLog("X", "COM3", "RBDS setup error Port #" + line1, "",
                              "RBDS error setting Com 3 to Com #" + line1 + " and Baud: " + line2);
    rdsPort_.close();
    setRdsStatus("Error assigning RBDS com port!");
}

void NowPlayingOutputs::SetupStreamingComport() {
    // 1.
    streamingReady_ = false;
    // Unlike the RDS port, this one has no older setup file to fall back on.
    const fs::path file = servicesFolder() / "Streaming Comport Setup.txt";
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        setStreamingStatus("Com Port 4 Status: Port not assigned");
        ports_.log.UpdateEventLog("X", "COM4", "Streaming port not assigned", "",
                                  "Streaming com port 4 not assigned");
        return;
    }
    const auto lines = platform::readTextLines(file);
    if (!lines) {
        ports_.log.UpdateEventLog("X", "COM4", "Setup error #2", "", "");
        streamingPort_.close();
        setStreamingStatus("Com Port 4 Status: Setup Error #2");
        return;
    }
    // 2.
    const std::string line1 = shown(lines->size() > 0 ? (*lines)[0] : "");
    const std::string line2 = shown(lines->size() > 1 ? (*lines)[1] : "");
    // Shown before anything is checked, and kept on success: "5" and "9600" give "Port = 5, Baud =
    // 9600". It also stays when the port turns out to be the unit's; only the error branch at the
    // end replaces it.
    setStreamingStatus("Com Port 4 Status: Port = " + line1 + ", Baud = " + line2);
    const auto number = platform::parseWholeNumber(line1);
    const auto baud = platform::parseWholeNumber(line2);
    // 3. The interface unit's port is left alone, silently.
    if (number && isUnitPort(*number)) {
        // streamingReady_ is still false from the top, so closing is all that is left to do.
        streamingPort_.close();
        return;
    }
    if (number && *number > 0 && baud &&
        streamingPort_.open(registry_.serialPortDevice(*number), *baud)) {
        const std::string n = std::to_string(*number);
        ports_.log.UpdateEventLog("X", "COM4", "set to Port #" + n, "",
                                  "Streaming Com 4 set to Com #" + n +
                                      " and Baud: " + std::to_string(*baud));
        streamingReady_ = true;
        return;
    }
    // 4.
    streamingReady_ = false;
    ports_.log.UpdateEventLog("X", "COM4", "Setup error Port #" + line1, "",
                              "Streaming error setting Com 4 to Com #" + line1 +
                                  " and Baud: " + line2);
    streamingPort_.close();
    // "#1" means the numbers were unusable or the port didn't open; "#2" above means the file
    // couldn't be read.
    setStreamingStatus("Com Port 4 Status: Setup error #1");
}

// The ports are set up independently: a setup that ends in an error status doesn't keep the other
// from being tried.
void NowPlayingOutputs::openPorts() {
    SetupRBDSComport();
    SetupStreamingComport();
}

void NowPlayingOutputs::closePorts() {
    rdsPort_.close();
    streamingPort_.close();
    // The flags must fall together with the ports, since the send methods test the flags and not
    // the ports. The status labels keep their last text; the next RDS send changes its label to
    // "RBDS Port closed".
    rdsReady_ = false;
    streamingReady_ = false;
}

} // namespace kestrane::links
