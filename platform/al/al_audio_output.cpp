/*
 * Plays sound effects and one music stream through OpenAL, under one mutex shared by the caller's
 * thread and a service thread. The constructor starts that thread, which wakes every 20 ms to
 * advance the music stream and free the sources of finished effects. The destructor stops and
 * joins the thread before it releases the sources. Each effect holds its buffer alongside its
 * source, and loaded buffers are cached by file path.
 */
#include "platform/al/al_audio_output.h"

#include <chrono>

namespace lc {
namespace {

constexpr size_t kMaxEffects = 32;

}  // namespace

OpenAlAudioOutput::OpenAlAudioOutput(std::shared_ptr<AlEngine> engine) : engine_(std::move(engine)) {
    thread_ = std::thread([this] {
        std::unique_lock lock(mutex_);
        // wait_for returns true once stopping_ is set, which ends the loop. On a timeout the lock
        // is dropped around Service, which takes it itself.
        while (!wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stopping_; })) {
            lock.unlock();
            Service();
            lock.lock();
        }
        alcSetThreadContext(nullptr);
    });
}

OpenAlAudioOutput::~OpenAlAudioOutput() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // The thread is joined before the sources are torn down, so Service cannot run during the
    // teardown below.
    thread_.join();
    std::lock_guard lock(mutex_);
    music_.reset();
    auto scope = engine_->Use();
    for (Effect& effect : effects_) {
        alSourceStop(effect.source);
        alDeleteSources(1, &effect.source);
    }
    effects_.clear();
    effectSounds_.clear();
}

void OpenAlAudioOutput::Service() {
    std::lock_guard lock(mutex_);
    if (music_) music_->Service();
    ReapEffects();
}

void OpenAlAudioOutput::ReapEffects() {
    auto scope = engine_->Use();
    for (auto it = effects_.begin(); it != effects_.end();) {
        ALint state = AL_STOPPED;
        alGetSourcei(it->source, AL_SOURCE_STATE, &state);
        // Any state other than AL_PLAYING frees the source, so a looping effect stays until it is
        // stopped.
        if (state == AL_PLAYING) {
            ++it;
            continue;
        }
        alDeleteSources(1, &it->source);
        it = effects_.erase(it);
    }
}

void OpenAlAudioOutput::PlayEffect(const std::filesystem::path& file, bool loop) {
    std::lock_guard lock(mutex_);
    // operator[] inserts an empty entry for a path not seen before; LoadWave fills it, or it is
    // erased just below.
    std::shared_ptr<AlBuffer>& data = effectSounds_[file];
    if (!data) data = AlBuffer::LoadWave(engine_, file, false);
    if (!data) {
        effectSounds_.erase(file);  // it may yet appear
        return;
    }
    ReapEffects();
    auto scope = engine_->Use();
    // With finished effects already reaped, an effect at the cap of 32 cuts off the oldest one to
    // make room.
    if (effects_.size() >= kMaxEffects) {
        alSourceStop(effects_.front().source);
        alDeleteSources(1, &effects_.front().source);
        effects_.pop_front();
    }
    // Clears any pending error, so the check after alGenSources reports only that call.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return;
    // Relative to the listener with no rolloff, an effect plays at the same level whatever the
    // listener's position.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(data->Id()));
    alSourcePlay(source);
    effects_.push_back({source, data});
}

void OpenAlAudioOutput::OpenMusic(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    music_.reset();
    auto music = std::make_unique<AlMusicStream>(engine_, file);
    if (!music->Opened()) return;
    music_ = std::move(music);
    // Both channels go back to full volume each time a stream is opened.
    volume_[0] = volume_[1] = 100;
    ApplyVolume();
}

void OpenAlAudioOutput::PlayMusic() {
    std::lock_guard lock(mutex_);
    if (music_) music_->Play();
}

void OpenAlAudioOutput::PauseMusic() {
    std::lock_guard lock(mutex_);
    if (music_) music_->Pause();
}

void OpenAlAudioOutput::StopMusic() {
    std::lock_guard lock(mutex_);
    if (music_) music_->Stop();
}

void OpenAlAudioOutput::CloseMusic() {
    std::lock_guard lock(mutex_);
    music_.reset();
}

int OpenAlAudioOutput::GetMusicState() const {
    std::lock_guard lock(mutex_);
    return music_ ? music_->State() : kNothingOpen;
}

int OpenAlAudioOutput::GetVolume(int channel) const {
    std::lock_guard lock(mutex_);
    // channel & 1 folds any channel number onto index 0 or 1. With no music open the volume reads
    // 0, and SetVolume ignores changes.
    return music_ ? volume_[channel & 1] : 0;
}

void OpenAlAudioOutput::SetVolume(int channel, int volume) {
    std::lock_guard lock(mutex_);
    if (!music_ || volume < 0 || volume > 100) return;
    volume_[channel & 1] = volume;
    ApplyVolume();
}

// Every caller holds mutex_ and has already made sure that music_ is set.
void OpenAlAudioOutput::ApplyVolume() { music_->SetGains(volume_[0] / 100.0f, volume_[1] / 100.0f); }

}  // namespace lc
