#pragma once
// Sound effects and the music player on OpenAL: each effect on a source of its own, so effects
// overlap; the music streamed on one stereo source. A thread of the output keeps the music's
// queue full and frees the sources of finished effects.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/al/al_buffer.h"
#include "platform/al/al_music_stream.h"
#include "platform/audio_output.h"

namespace lc {

class OpenAlAudioOutput : public AudioOutput {
public:
    explicit OpenAlAudioOutput(std::shared_ptr<AlEngine> engine);
    OpenAlAudioOutput(const OpenAlAudioOutput&) = delete;
    OpenAlAudioOutput& operator=(const OpenAlAudioOutput&) = delete;
    ~OpenAlAudioOutput() override;

    void PlayEffect(const std::filesystem::path& file, bool loop) override;
    void OpenMusic(const std::filesystem::path& file) override;
    void PlayMusic() override;
    void PauseMusic() override;
    void StopMusic() override;
    void CloseMusic() override;
    int GetMusicState() const override;
    int GetVolume(int channel) const override;
    void SetVolume(int channel, int volume) override;

    // Refills the music queue and frees finished effects. The output's thread calls it every
    // 20 ms; whoever renders a loopback engine faster than real time calls it between renders.
    void Service();

private:
    struct Effect {
        ALuint source;
        std::shared_ptr<AlBuffer> data;
    };
    void ReapEffects();
    void ApplyVolume();

    std::shared_ptr<AlEngine> engine_;
    mutable std::mutex mutex_;
    std::map<std::filesystem::path, std::shared_ptr<AlBuffer>> effectSounds_;  // read once, kept
    std::deque<Effect> effects_;  // oldest first
    std::unique_ptr<AlMusicStream> music_;
    int volume_[2] = {100, 100};

    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace lc
