/*
 * Chooses and starts a liner, then tidies up after it in a separate call. `PlayLinerFromTimer`
 * filters the folder by date, picks one file at random and hands it to one of two audio chains;
 * whether the file opened is reported later through a callback, which writes the log line. The
 * playing flags it sets are what `cleanUp` works from, so `cleanUp` has to be called repeatedly
 * until the audio side reports the end.
 */
#include "main/playback/Liners.h"

#include "common/CartFileName.h"
#include "platform/Files.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>
#include <vector>

namespace kestrane::playback {

namespace {

// The name's "+"-separated fields.
std::vector<std::string> fieldsOf(const std::string& name) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t plus = name.find('+', start);
        // There is at least one field, and empty ones are kept so that positions hold: "a++b"
        // gives "a", "", "b", and a trailing "+" adds an empty last field.
        out.push_back(name.substr(start, plus == std::string::npos ? plus : plus - start));
        if (plus == std::string::npos)
            break;
        start = plus + 1;
    }
    return out;
}

// "MM_DD_YYYY" as a day number; the date is read as the name writes it, never through the
// locale's date format.
std::optional<int> dayOf(std::string date) {
    // Works on its own copy of the text: "03_05_2024" becomes "03/05/2024" for the conversion.
    std::replace(date.begin(), date.end(), '_', '/');
    return common::DayNumberFromDate(date);
}

} // namespace

bool LinerStartKillDateIsGood(const std::filesystem::path& file, int today) {
    const std::string name = file.filename().string();
    if (!common::IsFormattedName(name))
        return true;
    const auto fields = fieldsOf(name);
    // cart+title+text+intro+extro+type+start+kill+...
    if (fields.size() < 8)
        return true;
    const auto start = dayOf(fields[6]);
    const auto kill = dayOf(fields[7]);
    // One unreadable date waives both limits, even when the other date converts.
    if (!start || !kill)
        return true;
    // Both limits are inclusive: with start 100 and kill 102 the file plays on days 100, 101 and
    // 102.
    if (today < *start)
        return false;
    return *kill >= today;
}

Liners::Liners(LinerModes& modes, LinerAudio& audio, LinerSwitcher& switcher, links::EventLog& log,
               const platform::Clock& clock, std::mt19937& random, std::filesystem::path rootDir)
    : modes_(modes), audio_(audio), switcher_(switcher), log_(log), clock_(clock), random_(random),
      rootDir_(std::move(rootDir)) {}

std::filesystem::path Liners::folderOf(int n) const {
    // Built from numbers only: the jock and the liner number.
    const std::string jock = "Jock" + std::to_string(modes_.jock());
    // For jock 3, n = 0 gives "Jock3ID" and n = 2 gives "Jock3Liner2".
    return rootDir_ / "Liners" /
           (jock + (n == 0 ? std::string("ID") : "Liner" + std::to_string(n)));
}

void Liners::log(const std::string& code, const std::string& title, const std::string& message) {
    log_.UpdateEventLog("X", code, title, "All", message);
}

void Liners::PlayLinerFromTimer(int n) {
    if (n < 0)
        return;
    const bool satellite = modes_.satActive();
    const bool gameA = modes_.gameModeA();
    const bool gameB = modes_.gameModeB();
    // The delayed variant does not count by itself: without satellite mode or `gameModeA` nothing
    // plays.
    if (!satellite && !gameA)
        return;
    const std::string jock = std::to_string(modes_.jock());
    const std::string number = std::to_string(n);
    // Declared outside the try block so that the handler can name the file; it is still empty
    // there if the failure came before the pick.
    std::string file;
    try {
        const std::filesystem::path folder = folderOf(n);
        const auto now = clock_.localTime();
        // Today goes through the same conversion as the dates in the names, so both sides count
        // days from the same origin. If it gives no value, the files are not filtered by date.
        const auto today =
            common::DayNumberFromDate(std::to_string(now.month) + "/" + std::to_string(now.day) +
                                      "/" + std::to_string(now.year));
        std::vector<std::string> candidates;
        // The folder's regular files; a missing folder has none, and the "out of Date" line
        // follows.
        for (const std::string& name : platform::listPlainFiles(folder)) {
            if (!today || LinerStartKillDateIsGood(folder / name, *today))
                candidates.push_back(name);
        }
        // This return also protects the pick below, where `size() - 1` would wrap round for an
        // empty list.
        if (candidates.empty()) {
            log("LINER", "J" + jock + "L" + number + " out of Date",
                "The liner: J" + jock + "L" + number + " was out of Date and could not be played");
            return;
        }
        // Both bounds are included, so three candidates give an index from 0 to 2.
        std::uniform_int_distribution<std::size_t> pick(0, candidates.size() - 1);
        file = candidates[pick(random_)];
        const std::string path = (folder / file).string();
        const std::string title = "Jock:" + jock + ", " + file;
        // The deck's worker opens the file: the line says "played" once it has opened, the
        // error line when it did not.
        const auto failed = [this, number, file, jock] {
            log("LINER " + number, "Error:" + file + ", Jock:" + jock,
                "Error playing game liner " + file + ", Jock:" + jock);
        };
        // Game mode takes precedence over satellite mode: with both on, the liner goes to the game
        // chain unless `gameModeB` is on too. With satellite mode alone it goes to the program.
        const bool onProgram = !gameA || gameB;
        const std::string code = (onProgram ? "LINER " : "GAMELNER") + number;
        const std::string played =
            onProgram ? "The liner: " + number + " Jock:" + jock + ", " + file + " was played"
                      : "The game liner " + number + ", Jock:" + jock + ", " + file + " was played";
        // The texts are captured by value because the callback may run after this method has
        // returned; the guard covers the use of `this`.
        auto done = alive_.guard([this, code, title, played, failed](bool opened) {
            if (opened)
                log(code, title, played);
            else
                failed();
        });
        if (onProgram) {
            // A refused start throws into the handler below, so the playing flag is set only for a
            // liner that was accepted.
            if (!audio_.playOnProgram(path, playShortAgain, std::move(done)))
                throw std::runtime_error("the program chain did not start");
            linerPlaying_ = true;
        } else {
            if (!audio_.playOnGameChain(path, playShortAgain, std::move(done)))
                throw std::runtime_error("the game chain did not start");
            gameLinerPlaying_ = true;
        }
        gameId_ = n == 0;
        // The station ID goes out alone: the game's source is switched off until it ends.
        if (gameId_)
            switcher_.SetPgmSwitcher(0);
    } catch (const std::exception&) {
        // Standard exceptions from the block, such as a chain that did not start, end here as a
        // log line and do not reach the clock that called.
        log("LINER " + number, "Error:" + file + ", Jock:" + jock,
            "Error playing game liner " + file + ", Jock:" + jock);
    }
}

void Liners::cleanUp() {
    // The flag says a liner was started here, the audio query whether it still runs. Clearing the
    // flag makes the close happen once per liner, however often this is called.
    if (linerPlaying_ && !audio_.programLinerPlaying()) {
        linerPlaying_ = false;
        audio_.closeProgramLiner();
    }
    if (gameLinerPlaying_ && !audio_.gameLinerPlaying()) {
        gameLinerPlaying_ = false;
        audio_.closeGameLiner();
        if (gameId_) {
            gameId_ = false;
            // The channel is read now, not when the ID began, so a change made while it played
            // takes effect.
            switcher_.SetPgmSwitcher(modes_.gameChannel());
        }
    }
}

} // namespace kestrane::playback
