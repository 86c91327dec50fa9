#pragma once
// The 2-D sound interface of the sound banks: a device that loads PCM WAV files into buffers
// and plays them with a pan, a volume and a frequency of their own, several at once.
#include <memory>
#include <string>

#include "platform/array1.h"

namespace lc {

// One slot of a sound bank: a sound loaded from a WAV file, in one or more voices for
// overlapping play. A buffer with nothing loaded is silent: every call on it does nothing.
class SoundBuffer {
public:
    virtual ~SoundBuffer() = default;
    virtual bool Loaded() const = 0;
    // Plays once. pan: -10000 full left to 10000 full right; volume: attenuation in hundredths
    // of a decibel, 0 full volume, -10000 silent; frequency: samples per second, 0 the file's own.
    // A slot whose current voice still plays moves on to its next voice (stopping and
    // rewinding it); a slot of one voice drops the new play.
    virtual void Play(int pan, int volume = 0, int frequency = 0) = 0;
    // Sets the pan of every voice, moving a sound that is already playing.
    virtual void SetPan(int pan) = 0;
    // The pan last given.
    virtual int GetPan() const = 0;
    virtual void Stop() = 0;
};

// A bank: 1-based slots, each owning its buffer.
using SoundBank = Array1<std::unique_ptr<SoundBuffer>>;

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // Opens the output once the main window is being created; a device may stay silent for
    // what is loaded or played before.
    virtual void Bind() = 0;
    // A fresh, silent buffer of this device.
    virtual std::unique_ptr<SoundBuffer> CreateBuffer() = 0;
    // Reads the WAV file at path (relative paths are taken from the program's directory) into
    // buffer, replacing what it held; voices is the number of voices for overlapping play
    // (0 counts as 1). A missing or unreadable file leaves the buffer silent and gives false.
    virtual bool LoadWave(SoundBuffer& buffer, const std::string& path, int voices) = 0;
};

// A bank of count fresh buffers of the device (an empty bank when count <= 0).
inline SoundBank MakeSoundBank(SoundDevice& device, int count) {
    SoundBank bank(count);
    for (auto& buffer : bank) buffer = device.CreateBuffer();
    return bank;
}

}  // namespace lc
