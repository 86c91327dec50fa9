/*
 * Reads a WAV file whole through ReadWave and uploads it as one OpenAL buffer inside the engine's
 * scope. Each AlBuffer keeps its engine alive, so its destructor can still delete the buffer in
 * that engine's context.
 */
#include "platform/al/al_buffer.h"

#include "platform/al/sound_file.h"

namespace lc {
namespace {

// At 44.1 kHz this caps a file at 5,292,000 frames.
constexpr int kMaxSeconds = 120;

}  // namespace

std::shared_ptr<AlBuffer> AlBuffer::LoadWave(const std::shared_ptr<AlEngine>& engine,
                                             const std::filesystem::path& path, bool mono) {
    if (!engine) return nullptr;
    WaveSound sound = ReadWave(path, kMaxSeconds, mono);
    if (sound.samples.empty()) return nullptr;
    auto scope = engine->Use();
    // Clears any error left by earlier calls, so the check below sees only alGenBuffers' own.
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return nullptr;
    // The size is in bytes: samples times two.
    alBufferData(id, sound.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, sound.samples.data(),
                 static_cast<ALsizei>(sound.samples.size() * sizeof(int16_t)), sound.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        return nullptr;
    }
    return std::shared_ptr<AlBuffer>(new AlBuffer(engine, id, sound.sampleRate));
}

AlBuffer::~AlBuffer() {
    auto scope = engine_->Use();
    alDeleteBuffers(1, &id_);
}

}  // namespace lc
