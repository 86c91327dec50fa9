#pragma once
// One music piece streamed from its file (MP3 or anything else libsndfile reads) through a
// short queue of buffers on one stereo source. Whoever holds it calls Service often enough to
// keep the queue full; everything here runs inside the engine's scope.
#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/al/al_engine.h"
#include "platform/al/sound_file.h"

namespace lc {

class AlMusicStream {
public:
    AlMusicStream(std::shared_ptr<AlEngine> engine, const std::filesystem::path& path);
    AlMusicStream(const AlMusicStream&) = delete;
    AlMusicStream& operator=(const AlMusicStream&) = delete;
    ~AlMusicStream();

    // False when the file cannot be read or holds no sound.
    bool Opened() const { return source_ != 0; }

    // From the current position; a piece that has played to its end starts again.
    void Play();
    void Pause();  // only while playing
    void Stop();   // and rewind
    // 1 playing, 2 stopped (also at the end of the piece), 3 paused.
    int State();
    // 0 to 1 per side. The louder side sets the source's gain at once; the balance between the
    // sides is mixed into the samples and is heard from the next queued buffer on.
    void SetGains(float left, float right);
    // Refills the queue and notices the end of the piece.
    void Service();

private:
    static constexpr int kBuffers = 4;
    static constexpr int kFramesPerBuffer = 8192;

    bool Fill(ALuint buffer);
    void Refill();
    void Rewind();

    std::shared_ptr<AlEngine> engine_;
    SoundFile file_;
    ALuint source_ = 0;
    std::array<ALuint, kBuffers> buffers_{};
    std::vector<ALuint> idle_;  // buffers not queued
    std::vector<int16_t> samples_;
    bool playing_ = false;
    bool paused_ = false;
    bool ended_ = false;
    float leftScale_ = 1.0f;
    float rightScale_ = 1.0f;
};

}  // namespace lc
