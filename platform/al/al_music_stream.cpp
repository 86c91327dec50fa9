/*
 * Streams one piece through four buffers of 8192 stereo frames on a single source. The buffers not
 * queued sit in idle_. Refill unqueues the played ones and fills them again from the file, and
 * Service restarts the source after an underrun or marks the end once the queue is empty. At 44.1
 * kHz the queue holds about 0.74 s, so calling Service every 20 ms leaves plenty of margin.
 */
#include "platform/al/al_music_stream.h"

#include <algorithm>

namespace lc {

AlMusicStream::AlMusicStream(std::shared_ptr<AlEngine> engine, const std::filesystem::path& path)
    : engine_(std::move(engine)), file_(path, false) {
    if (!file_.Opened()) return;
    auto scope = engine_->Use();
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    // On any failure source_ stays 0, so Opened() is false and every other method returns at once.
    if (alGetError() != AL_NO_ERROR) return;
    alGenBuffers(kBuffers, buffers_.data());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteSources(1, &source);
        return;
    }
    // Stereo sources are not panned: the music keeps its own left and right.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    source_ = source;
    idle_.assign(buffers_.begin(), buffers_.end());
    Refill();
    ALint queued = 0;
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    // Queued is zero only when the first Fill read no frames.
    if (queued == 0) {  // nothing to play: the file is not a piece of music
        alDeleteSources(1, &source_);
        alDeleteBuffers(kBuffers, buffers_.data());
        source_ = 0;
    }
}

AlMusicStream::~AlMusicStream() {
    if (!source_) return;
    auto scope = engine_->Use();
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteSources(1, &source_);
    alDeleteBuffers(kBuffers, buffers_.data());
}

bool AlMusicStream::Fill(ALuint buffer) {
    // Sized for stereo: two samples a frame.
    samples_.resize(2 * kFramesPerBuffer);
    const int frames = file_.ReadStereo(samples_.data(), kFramesPerBuffer);
    if (frames == 0) return false;
    // Skipped at full balance. With left 0.5 and right 1.0, each left sample is halved, and the
    // louder right side is left as it is.
    if (leftScale_ != 1.0f || rightScale_ != 1.0f) {
        for (int i = 0; i < frames; ++i) {
            samples_[2 * i] = static_cast<int16_t>(samples_[2 * i] * leftScale_);
            samples_[2 * i + 1] = static_cast<int16_t>(samples_[2 * i + 1] * rightScale_);
        }
    }
    alBufferData(buffer, AL_FORMAT_STEREO16, samples_.data(), frames * 2 * static_cast<ALsizei>(sizeof(int16_t)),
                 file_.SampleRate());
    return true;
}

void AlMusicStream::Refill() {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    // Only processed buffers may be unqueued; they go back to idle_ for refilling.
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        idle_.push_back(buffer);
    }
    // Stops at the end of the file: Fill returns false, and the buffer stays idle.
    while (!idle_.empty() && Fill(idle_.back())) {
        alSourceQueueBuffers(source_, 1, &idle_.back());
        idle_.pop_back();
    }
}

void AlMusicStream::Rewind() {
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);  // unqueues every buffer of a stopped source
    // After the source is detached, none of the buffers are queued, so all of them are idle.
    idle_.assign(buffers_.begin(), buffers_.end());
    file_.Rewind();
    ended_ = false;
    Refill();
}

void AlMusicStream::Service() {
    if (!source_ || !playing_ || paused_) return;
    auto scope = engine_->Use();
    Refill();
    ALint state = AL_STOPPED;
    ALint queued = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    // A source still playing needs nothing more.
    if (state == AL_PLAYING) return;
    if (queued > 0) {
        alSourcePlay(source_);  // the queue ran dry before the end: go on
    } else {
        playing_ = false;
        ended_ = true;
    }
}

void AlMusicStream::Play() {
    if (!source_ || (playing_ && !paused_)) return;  // playing again would restart the queue
    auto scope = engine_->Use();
    // A piece that played to its end starts again from its beginning.
    if (ended_) Rewind();
    playing_ = true;
    paused_ = false;
    // On a paused source, play resumes from where it stopped.
    alSourcePlay(source_);
}

void AlMusicStream::Pause() {
    if (!source_ || !playing_ || paused_) return;
    auto scope = engine_->Use();
    alSourcePause(source_);
    paused_ = true;
}

void AlMusicStream::Stop() {
    if (!source_) return;
    auto scope = engine_->Use();
    Rewind();
    playing_ = false;
    paused_ = false;
}

int AlMusicStream::State() {
    // Service runs first, so a piece that has just ended already reads as 2.
    Service();
    if (paused_) return 3;
    return playing_ ? 1 : 2;
}

void AlMusicStream::SetGains(float left, float right) {
    if (!source_) return;
    // For left 0.4 and right 0.2, the gain is 0.4, leftScale_ is 1 and rightScale_ is 0.5. When
    // both are 0, the gain and both scales are 0.
    const float louder = std::max(left, right);
    leftScale_ = louder > 0 ? left / louder : 0.0f;
    rightScale_ = louder > 0 ? right / louder : 0.0f;
    auto scope = engine_->Use();
    alSourcef(source_, AL_GAIN, louder);
}

}  // namespace lc
