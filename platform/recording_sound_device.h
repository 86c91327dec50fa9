#pragma once
// A silent sound device that remembers what was loaded and played: the device of tests and
// of instances without sound output.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sound_device.h"

namespace lc {

class RecordingSoundDevice : public SoundDevice {
public:
    struct Load {
        int buffer;  // serial number of the buffer, from 1 in creation order
        std::string path;
        int voices;
    };
    struct Play {
        int buffer;
        int pan, volume, frequency;
    };

    class Buffer : public SoundBuffer {
    public:
        Buffer(RecordingSoundDevice& device, int serial) : device_(device), serial_(serial) {}
        bool Loaded() const override { return !path_.empty(); }
        void Play(int pan, int volume, int frequency) override {
            pan_ = pan;
            if (!Loaded()) return;
            std::lock_guard lock(device_.mutex_);
            device_.plays_.push_back({serial_, pan, volume, frequency});
        }
        void SetPan(int pan) override { pan_ = pan; }
        int GetPan() const override { return pan_; }
        void Stop() override {}
        int Serial() const { return serial_; }
        // The path last loaded into this buffer, empty when none.
        const std::string& Path() const { return path_; }
        int Voices() const { return voices_; }

    private:
        friend class RecordingSoundDevice;
        RecordingSoundDevice& device_;
        int serial_;
        int pan_ = 0;
        std::string path_;
        int voices_ = 0;
    };

    void Bind() override { bound_ = true; }
    bool Bound() const { return bound_; }

    std::unique_ptr<SoundBuffer> CreateBuffer() override {
        std::lock_guard lock(mutex_);
        return std::make_unique<Buffer>(*this, ++created_);
    }

    bool LoadWave(SoundBuffer& buffer, const std::string& path, int voices) override {
        auto& own = static_cast<Buffer&>(buffer);
        own.path_ = path;
        own.voices_ = voices < 1 ? 1 : voices;
        std::lock_guard lock(mutex_);
        loads_.push_back({own.serial_, path, voices});
        return true;
    }

    int Created() const {
        std::lock_guard lock(mutex_);
        return created_;
    }
    std::vector<Load> Loads() const {
        std::lock_guard lock(mutex_);
        return loads_;
    }
    std::vector<Play> Plays() const {
        std::lock_guard lock(mutex_);
        return plays_;
    }

    // The path held by a buffer of a bank created by this device ("" when nothing was loaded).
    static std::string PathOf(const std::unique_ptr<SoundBuffer>& buffer) {
        return buffer ? static_cast<const Buffer&>(*buffer).Path() : std::string();
    }

private:
    mutable std::mutex mutex_;
    bool bound_ = false;
    int created_ = 0;
    std::vector<Load> loads_;
    std::vector<Play> plays_;
};

}  // namespace lc
