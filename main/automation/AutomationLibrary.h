#pragma once

#include "main/library/DirectoryInfo.h"

#include <functional>
#include <string>
#include <string_view>

namespace kestrane::library {
class LibraryChanges;
class CartChecker;
class CartRotations;
class DeletedFilesMover;
} // namespace kestrane::library

namespace kestrane::automation {

// What the engine asks of the audio library before and after an event plays. LibraryLink is
// the station's; tests of the rules may use a fake.
class AutomationLibrary {
public:
    virtual ~AutomationLibrary() = default;
    // `CartCheck`: the cart may play now. `origin` names the caller for the error page.
    virtual bool CartCheck(std::string_view cart, int origin) = 0;
    // The status the last check left ("IN", "NE", "ND", "OD", "NO", "AU"; "UD" when the check
    // could not be made because another check or a directory change was running).
    virtual std::string cartCheckStatus() const = 0;
    // `Query_Rotation`: the row-1 index of the rotation member due; 0 when none.
    virtual int Query_Rotation(std::string_view cart) = 0;
    // `FindAutofillbyLength`: a row-1 index of an autofill cart of about that runtime, or -1.
    virtual int FindAutofillbyLength(std::string_view runtime) = 0;
    // A cart check or a directory change is in progress: segues and ends wait a tick.
    virtual bool cartCheckRunning() const = 0;
    virtual bool dirChangeRunning() const = 0;
    // A voice track has played its one play: its file leaves the library and its entry the
    // directory.
    virtual void deleteVoiceTrack(const library::DirectoryInfo& entry) = 0;
};

// The engine's library calls on the station's checker, rotations and "Deleted Files" mover.
class LibraryLink final : public AutomationLibrary {
public:
    LibraryLink(library::CartChecker& checker, library::CartRotations& rotations,
                library::DeletedFilesMover& mover, library::LibraryChanges& changes)
        : checker_(checker), rotations_(rotations), mover_(mover), changes_(changes) {}

    bool CartCheck(std::string_view cart, int origin) override;
    std::string cartCheckStatus() const override;
    int Query_Rotation(std::string_view cart) override;
    int FindAutofillbyLength(std::string_view runtime) override;
    bool cartCheckRunning() const override;
    bool dirChangeRunning() const override;
    void deleteVoiceTrack(const library::DirectoryInfo& entry) override;

private:
    library::CartChecker& checker_;
    library::CartRotations& rotations_;
    library::DeletedFilesMover& mover_;
    library::LibraryChanges& changes_;
};

} // namespace kestrane::automation
