#pragma once

#include "platform/audio/BufferParameters.h"

#include <string>

// The players and recorders the sound set-up hands its devices and audio parameters to: the
// audio engine's outputs, the recorders and the players of other windows. Device numbers are
// places in the audio system's play or record device list; -1 is none.
namespace kestrane::shell {

using platform::audio::BufferParameters;

// The audio engine's program chain and cue player.
class EngineDevices {
public:
    virtual ~EngineDevices() = default;
    // The program chain's output and the cue player's output to a play device; false (the
    // output keeps its device) when the device is not in the list.
    virtual bool setProgramDevice(int device) = 0;
    virtual bool setCueDevice(int device) = 0;
    virtual int programDevice() const = 0;
    virtual int cueDevice() const = 0;
    // The program output's buffers and the decks' ring buffer (read-ahead).
    virtual void setProgramBuffers(const BufferParameters& parameters) = 0;
    virtual void setRingBuffers(int bufferBytes, int bufferCount) = 0;
    // The mixer inputs of decks 1 to 3 are all closed or played out: nothing plays.
    virtual bool decksIdle() const = 0;
    virtual void closeProgramOutput() = 0;
    // Before an operator's search: the deck follow stopped, mixer inputs 0 to 3 closed, the
    // four decks' files cleared and the program output closed.
    virtual void stopAllAudio() = 0;
};

// The recorder window's inputs and the phone recorder's wave recorder.
class RecorderDevices {
public:
    virtual ~RecorderDevices() = default;
    // The recorder's monitoring input stopped (a search is about to play test tones).
    virtual void stopMonitorInput() = 0;
    // The monitoring input stopped and closed, then given `recordDevice` when there is one.
    virtual bool closeMonitorInput(int recordDevice) = 0;
    virtual void startMonitorInput() = 0;
    virtual bool setRecordingInputDevice(int recordDevice) = 0;
    virtual bool setWaveRecorderDevice(int recordDevice) = 0;
    // The phone recorder's wave recorder given `recordDevice` (-1: the system's default
    // record device), stopped first when `stopFirst`.
    virtual bool setPhoneRecorderDevice(int recordDevice, bool stopFirst) = 0;
    // The recording input closed (before an operator's search).
    virtual void closeRecordingInput() = 0;
    // The recording input's driver settings (the audio parameters).
    virtual void setRecordingInputBuffers(const BufferParameters& parameters) = 0;
};

// The players of other windows that take the program or cue device.
class PlayerDevices {
public:
    virtual ~PlayerDevices() = default;
    virtual bool setMainPlayerDevice(int device) = 0;          // the main window's own player
    virtual bool setPcInformationPlayerDevice(int device) = 0; // the PC information window
    virtual bool setPreviewPlayerDevice(int device) = 0;       // the library manager's preview
    virtual bool setPhonePlayerDevice(int device) = 0;         // the phone recorder's player
    // The library manager's preview stopped and its file cleared (before an operator's search).
    virtual void stopLibraryPreview() = 0;
};

// The two play delays typed on the audio-parameter panel, saved when it closes.
class PlayDelays {
public:
    virtual ~PlayDelays() = default;
    virtual void SavePlayshort() = 0;
    virtual void SavePlayStop() = 0;
};

} // namespace kestrane::shell
