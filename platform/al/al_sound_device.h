#pragma once
// The sound banks on OpenAL: each slot's WAV file uploaded once as mono (bank A and bank B
// share the upload of a file), its voices drawing sources from one pool; the pan places the
// source on a half circle in front of the listener, from full left to full right.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/al/al_buffer.h"
#include "platform/al/al_source_pool.h"
#include "platform/sound_device.h"

namespace lc {

class OpenAlSoundDevice : public SoundDevice {
public:
    // Relative paths are taken from runFolder.
    OpenAlSoundDevice(std::shared_ptr<AlEngine> engine, std::filesystem::path runFolder);

    // The engine is open from the start; there is nothing to bind.
    void Bind() override {}
    std::unique_ptr<SoundBuffer> CreateBuffer() override;
    // False also for a buffer that another device made.
    bool LoadWave(SoundBuffer& buffer, const std::string& path, int voices) override;

    // What the device's buffers share; they may outlive the device.
    struct Shared {
        Shared(std::shared_ptr<AlEngine> e, int sources) : engine(std::move(e)), pool(engine, sources) {}
        std::shared_ptr<AlEngine> engine;
        AlSourcePool pool;
        std::map<std::filesystem::path, std::weak_ptr<AlBuffer>> uploads;  // by full path
    };

private:
    std::shared_ptr<Shared> shared_;
    std::filesystem::path runFolder_;
};

}  // namespace lc
