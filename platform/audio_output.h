#pragma once
// Sound effects (a WAV file played once, overlapping) and the one music player of the window.
#include <filesystem>
#include <string>
#include <vector>

namespace lc {

class AudioOutput {
public:
    enum MusicState { kNothingOpen = 0, kPlaying = 1, kStopped = 2, kPaused = 3 };

    virtual ~AudioOutput() = default;
    // Plays a WAV file asynchronously; a missing or bad file is silence.
    virtual void PlayEffect(const std::filesystem::path& file, bool loop) = 0;

    // Music: at most one open piece. Opening a missing file leaves the player empty.
    virtual void OpenMusic(const std::filesystem::path& file) = 0;
    virtual void PlayMusic() = 0;  // from the current position
    virtual void PauseMusic() = 0;
    virtual void StopMusic() = 0;  // stop and rewind
    virtual void CloseMusic() = 0;
    virtual int GetMusicState() const = 0;
    // Channel 0 left, 1 right; 0..100. A value outside is not applied.
    virtual int GetVolume(int channel) const = 0;
    virtual void SetVolume(int channel, int volume) = 0;
};

// No sound at all, but the player's state and every request are kept: the form used until a
// sound device is available, and by tests. Every file "exists" unless listed as missing.
class RecordingAudioOutput : public AudioOutput {
public:
    void PlayEffect(const std::filesystem::path& file, bool loop) override { effects.push_back(file); }
    void OpenMusic(const std::filesystem::path& file) override {
        opened.push_back(file);
        bool missing = false;
        for (const auto& m : missingFiles) missing = missing || m == file.filename();
        openPiece = missing ? std::filesystem::path() : file;
        state = missing ? kNothingOpen : kStopped;
        volume[0] = volume[1] = 100;
    }
    void PlayMusic() override {
        if (state != kNothingOpen) state = kPlaying;
    }
    void PauseMusic() override {
        if (state == kPlaying) state = kPaused;
    }
    void StopMusic() override {
        if (state != kNothingOpen) state = kStopped;
    }
    void CloseMusic() override {
        openPiece.clear();
        state = kNothingOpen;
    }
    int GetMusicState() const override { return state; }
    int GetVolume(int channel) const override { return state == kNothingOpen ? 0 : volume[channel & 1]; }
    void SetVolume(int channel, int value) override {
        if (state != kNothingOpen && value >= 0 && value <= 100) volume[channel & 1] = value;
    }

    std::vector<std::filesystem::path> effects;
    std::vector<std::filesystem::path> opened;
    std::vector<std::string> missingFiles;  // file names that OpenMusic does not find
    std::filesystem::path openPiece;
    int state = kNothingOpen;
    int volume[2] = {100, 100};
};

}  // namespace lc
