#pragma once
// A WAV file's sound uploaded to an engine, shared by every source that plays it. Whoever
// attached it to a source detaches it before letting go, so the last holder can delete it.
#include <filesystem>
#include <memory>

#include "platform/al/al_engine.h"

namespace lc {

class AlBuffer {
public:
    // The file's sound, mono or as the file has it (mono or stereo); null when the file is
    // missing, not a RIFF WAVE file or holds no sound. Longer files are cut at two minutes.
    static std::shared_ptr<AlBuffer> LoadWave(const std::shared_ptr<AlEngine>& engine,
                                              const std::filesystem::path& path, bool mono);

    AlBuffer(const AlBuffer&) = delete;
    AlBuffer& operator=(const AlBuffer&) = delete;
    ~AlBuffer();

    ALuint Id() const { return id_; }
    int SampleRate() const { return sampleRate_; }

private:
    AlBuffer(std::shared_ptr<AlEngine> engine, ALuint id, int sampleRate)
        : engine_(std::move(engine)), id_(id), sampleRate_(sampleRate) {}

    std::shared_ptr<AlEngine> engine_;
    ALuint id_;
    int sampleRate_;
};

}  // namespace lc
