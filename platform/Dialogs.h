#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The line break of the texts of messages and questions.
inline constexpr std::string_view kMessageBreak = "\n\r";

// Messages and questions to the operator. Texts use "\n\r" line breaks as the station's
// messages always have; the Qt implementation shows them as line breaks.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Modal message, for operator actions and start-up only.
    virtual void message(const std::string& text) = 0;
    // A message raised on a timer path (automation, hour loads, links): shown without
    // blocking, so an unattended station plays on.
    virtual void notify(const std::string& text) = 0;
    // Yes/No question; true on Yes. Only for operator actions and start-up.
    virtual bool ask(const std::string& text) = 0;
    // A message to go on from, with OK and Cancel; true on OK. Dialogs without such a box ask
    // it as a question.
    virtual bool confirm(const std::string& text) { return ask(text); }
    // The same question where it matters whether it was answered at all: nullopt when its box
    // was closed with neither button (the program's close came while it was asked). Start-up
    // only.
    virtual std::optional<bool> answer(const std::string& text) = 0;
    // File-open dialog; nullopt when cancelled.
    virtual std::optional<std::string> chooseFile(const std::string& title,
                                                  const std::string& initialFolder) = 0;
    // File-open dialog offering the files of `filter`: pairs of a name and its patterns split
    // by "|" ("Wave-Files(*.wav)|*.wav", patterns split by ";"), or Qt's "Wave files (*.wav)".
    // Dialogs that offer no choice of type ask as chooseFile().
    virtual std::optional<std::string> chooseFileOfType(const std::string& title,
                                                        const std::string& initialFolder,
                                                        const std::string& filter) {
        (void)filter;
        return chooseFile(title, initialFolder);
    }
    // Save-file dialog (`filter` as "JPEG files (*.jpg)"); nullopt when cancelled.
    virtual std::optional<std::string> chooseSaveFile(const std::string& title,
                                                      const std::string& initialFolder,
                                                      const std::string& filter) = 0;
    // A pick from a list (a format chooser), starting at `current`; the index picked, nullopt
    // when cancelled.
    virtual std::optional<std::size_t> chooseItem(const std::string& title,
                                                  const std::vector<std::string>& items,
                                                  std::size_t current) = 0;
    // True once the program has been told to end (a termination request): no box is shown any
    // more (messages pass, questions answer No, choices are cancelled) and a box that was open
    // was closed unanswered, so a No or a cancel seen now is no operator's answer and nothing
    // is to be kept of it. Dialogs that cannot be told to end never are.
    virtual bool closing() const { return false; }
};

// Dialogs for tests and headless runs: records every text, answers from a script.
class ScriptedDialogs final : public Dialogs {
public:
    struct Shown {
        enum class Kind { Message, Notify, Question, FileDialog, Choice } kind;
        std::string text;
    };

    void message(const std::string& text) override {
        shown.push_back({Shown::Kind::Message, text});
    }
    void notify(const std::string& text) override { shown.push_back({Shown::Kind::Notify, text}); }
    bool ask(const std::string& text) override {
        shown.push_back({Shown::Kind::Question, text});
        if (answers.empty())
            return defaultAnswer;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<bool> answer(const std::string& text) override {
        if (!leaveQuestionsOpen)
            return ask(text);
        shown.push_back({Shown::Kind::Question, text});
        return std::nullopt;
    }
    std::optional<std::string> chooseFile(const std::string& title,
                                          const std::string& initialFolder) override {
        return chooseFileOfType(title, initialFolder, "");
    }
    std::optional<std::string> chooseFileOfType(const std::string& title, const std::string&,
                                                const std::string& filter) override {
        shown.push_back({Shown::Kind::FileDialog, title});
        openFilters.push_back(filter);
        if (files.empty())
            return std::nullopt;
        auto f = files.front();
        files.pop_front();
        return f;
    }

    std::optional<std::string> chooseSaveFile(const std::string& title, const std::string&,
                                              const std::string& filter) override {
        shown.push_back({Shown::Kind::FileDialog, title});
        saveFilters.push_back(filter);
        if (saveFiles.empty())
            return std::nullopt;
        auto f = saveFiles.front();
        saveFiles.pop_front();
        return f;
    }

    std::optional<std::size_t> chooseItem(const std::string& title,
                                          const std::vector<std::string>& items,
                                          std::size_t current) override {
        shown.push_back({Shown::Kind::Choice, title});
        offered = items;
        offeredCurrent = current;
        if (picks.empty())
            return std::nullopt;
        auto pick = picks.front();
        picks.pop_front();
        return pick;
    }

    bool closing() const override { return closingNow; }

    // Every text shown, in order, whatever its kind.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& s : shown)
            out.push_back(s.text);
        return out;
    }
    bool sawText(const std::string& text) const {
        for (const auto& s : shown)
            if (s.text == text)
                return true;
        return false;
    }

    std::vector<Shown> shown;
    std::deque<bool> answers;        // answers to ask(), in order
    bool defaultAnswer = false;      // when the script has run out
    bool leaveQuestionsOpen = false; // answer() finds its box closed with neither button
    std::deque<std::optional<std::string>> files;     // answers to chooseFile()
    std::vector<std::string> openFilters;             // the filter each open dialog offered
    std::deque<std::optional<std::string>> saveFiles; // answers to chooseSaveFile()
    std::vector<std::string> saveFilters;             // the filter each save dialog offered
    std::deque<std::optional<std::size_t>> picks;     // answers to chooseItem()
    std::vector<std::string> offered;                 // the last list offered
    std::size_t offeredCurrent = 0;                   // and where it started
    bool closingNow = false;                          // closing(): the program is told to end
};

} // namespace platform
