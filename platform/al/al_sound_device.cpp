/*
 * Implements the sound banks. Each buffer plays one shared mono upload through up to 32 voices.
 * Each voice holds a claim on a source from the pool of the device's Shared state, and the buffer
 * checks the claim again before each use, because the pool can hand the source to another play.
 * Uploads are kept in a map of weak pointers by full path, so buffers loading one file share it
 * while any of them holds it. The pool's limit of 200 stays below the engine's 240 mono sources.
 */
#include "platform/al/al_sound_device.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace lc {
namespace {

constexpr int kPoolSources = 200;
constexpr int kMaxVoices = 32;
constexpr int kPanRange = 10000;
constexpr int kSilentVolume = -10000;

// Full left is 90 degrees to the left, full right 90 degrees to the right, on the unit circle.
void PlaceAtPan(ALuint source, int pan) {
    // Pan 0 gives angle 0, placing the source at (0, 0, -1), straight ahead. Pan 10000 gives pi/2,
    // at (1, 0, 0), full right. Pan -5000 gives about (-0.71, 0, -0.71). Values past the range are
    // clamped.
    const double angle = std::clamp(pan, -kPanRange, kPanRange) * (std::numbers::pi / 2) / kPanRange;
    alSource3f(source, AL_POSITION, static_cast<float>(std::sin(angle)), 0.0f, static_cast<float>(-std::cos(angle)));
}

// Hundredths of a decibel of attenuation; the bottom of the range is silence.
float GainOfVolume(int volume) {
    volume = std::clamp(volume, kSilentVolume, 0);
    // -2000 gives 10^-1 = 0.1; -600 gives about 0.5; 0 gives 1.
    return volume == kSilentVolume ? 0.0f : static_cast<float>(std::pow(10.0, volume / 2000.0));
}

float PitchOf(int frequency, int fileRate) {
    if (frequency == 0 || fileRate <= 0) return 1.0f;
    // A frequency of 22050 on a 44100 Hz file gives pitch 0.5. A frequency of 0 keeps the file's
    // own rate.
    return static_cast<float>(std::clamp(frequency, 100, 200000)) / fileRate;
}

class OpenAlSoundBuffer : public SoundBuffer {
public:
    explicit OpenAlSoundBuffer(std::shared_ptr<OpenAlSoundDevice::Shared> shared) : shared_(std::move(shared)) {}
    ~OpenAlSoundBuffer() override { Unload(); }

    bool Loaded() const override { return data_ != nullptr; }

    void Play(int pan, int volume, int frequency) override {
        // The pan is stored even without data, so GetPan returns it.
        pan_ = pan;
        if (!data_) return;
        auto scope = shared_->engine->Use();
        AlSourcePool& pool = shared_->pool;
        // Voices are used in turn: a busy voice passes the play to the next one, which starts over
        // even if it is sounding too. A buffer with a single voice ignores a play while that voice
        // is sounding.
        if (Sounding(voices_[current_])) {
            if (voices_.size() == 1) return;
            current_ = (current_ + 1) % voices_.size();
        }
        AlSourcePool::Claim& claim = voices_[current_];
        // The claim is empty, or the pool has given its source to another play. A new source is
        // acquired, and the buffer is attached only then, because an acquired source comes
        // detached.
        if (!pool.SourceOf(claim)) {
            claim = pool.Acquire();
            const ALuint source = pool.SourceOf(claim);
            // The pool had no source to give, so the play is dropped.
            if (!source) return;
            alSourcei(source, AL_BUFFER, static_cast<ALint>(data_->Id()));
        }
        const ALuint source = pool.SourceOf(claim);
        PlaceAtPan(source, pan);
        alSourcef(source, AL_GAIN, GainOfVolume(volume));
        alSourcef(source, AL_PITCH, PitchOf(frequency, data_->SampleRate()));
        pool.Start(claim);
    }

    void SetPan(int pan) override {
        pan_ = pan;
        if (!data_) return;
        auto scope = shared_->engine->Use();
        // Voices whose sources were taken by the pool are skipped.
        for (const auto& claim : voices_)
            if (const ALuint source = shared_->pool.SourceOf(claim)) PlaceAtPan(source, pan);
    }

    int GetPan() const override { return pan_; }

    void Stop() override {
        if (!data_) return;
        auto scope = shared_->engine->Use();
        for (const auto& claim : voices_)
            if (const ALuint source = shared_->pool.SourceOf(claim)) alSourceStop(source);
    }

    // LoadWave uses this to refuse buffers made by another device.
    bool Of(const std::shared_ptr<OpenAlSoundDevice::Shared>& shared) const { return shared_ == shared; }

    void Load(std::shared_ptr<AlBuffer> data, int voices) {
        Unload();
        if (!data) return;
        data_ = std::move(data);
        // Claims start empty; sources are acquired only on the first play. For example, 50 voices
        // become 32 and 0 becomes 1.
        voices_.assign(std::clamp(voices, 1, kMaxVoices), {});
        current_ = 0;
    }

private:
    bool Sounding(const AlSourcePool::Claim& claim) const {
        const ALuint source = shared_->pool.SourceOf(claim);
        ALint state = AL_STOPPED;
        if (source) alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }

    // Sources go back detached before the data can go.
    void Unload() {
        if (!data_) return;
        auto scope = shared_->engine->Use();
        // Release ignores claims the pool has already handed on.
        for (auto& claim : voices_) shared_->pool.Release(claim);
        voices_.clear();
        data_.reset();
    }

    std::shared_ptr<OpenAlSoundDevice::Shared> shared_;
    std::shared_ptr<AlBuffer> data_;
    std::vector<AlSourcePool::Claim> voices_;
    size_t current_ = 0;
    int pan_ = 0;
};

}  // namespace

OpenAlSoundDevice::OpenAlSoundDevice(std::shared_ptr<AlEngine> engine, std::filesystem::path runFolder)
    : shared_(std::make_shared<Shared>(std::move(engine), kPoolSources)), runFolder_(std::move(runFolder)) {}

std::unique_ptr<SoundBuffer> OpenAlSoundDevice::CreateBuffer() { return std::make_unique<OpenAlSoundBuffer>(shared_); }

bool OpenAlSoundDevice::LoadWave(SoundBuffer& buffer, const std::string& path, int voices) {
    // The cast fails for any other SoundBuffer type; the check also rejects a buffer from another
    // device.
    auto* own = dynamic_cast<OpenAlSoundBuffer*>(&buffer);
    if (!own || !own->Of(shared_)) return false;
    const std::filesystem::path full = runFolder_ / path;  // an absolute path stays as it is
    std::shared_ptr<AlBuffer> data;
    {
        // AlBuffer::LoadWave opens its own Scope inside this one; the recursive mutex allows that.
        auto scope = shared_->engine->Use();
        auto& upload = shared_->uploads[full];
        data = upload.lock();
        if (!data) {
            // Once every buffer holding it unloads, the weak pointer expires and the next load
            // reads the file again. A failed read stores null, so it is retried too.
            data = AlBuffer::LoadWave(shared_->engine, full, true);
            upload = data;
        }
    }
    own->Load(data, voices);
    return data != nullptr;
}

}  // namespace lc
