#pragma once
// Sound for tests on a machine without a sound card: an OpenAL engine that mixes into memory,
// the energy of what it mixed, and small sound files written for the test.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <vector>

#include "platform/al/al_engine.h"

namespace lc::testing {

constexpr int kMixRate = 44100;

// Mean square of each side of a stretch of stereo frames.
struct Energy {
    double left = 0;
    double right = 0;
    double Total() const { return left + right; }
};

class Loopback {
public:
    Loopback() : engine(AlEngine::OpenLoopback(kMixRate)) {}

    // Mixes the next frames and measures them.
    Energy Render(int frames) {
        std::vector<float> mix(2 * static_cast<size_t>(frames));
        engine->RenderStereo(mix.data(), frames);
        Energy energy;
        for (int i = 0; i < frames; ++i) {
            energy.left += mix[2 * i] * mix[2 * i];
            energy.right += mix[2 * i + 1] * mix[2 * i + 1];
        }
        energy.left /= frames;
        energy.right /= frames;
        return energy;
    }
    Energy RenderSeconds(double seconds) { return Render(static_cast<int>(seconds * kMixRate)); }

    std::shared_ptr<AlEngine> engine;
};

// Far below anything a played test tone gives.
constexpr double kSilence = 1e-8;

// A sine of the given length in a 16-bit PCM file (WAV unless format says otherwise); the
// amplitude is a fraction of full scale per channel, so a channel of 0 is silent.
inline void WriteTone(const std::filesystem::path& path, double seconds, int rate = 22050,
                      std::vector<double> channelAmplitudes = {0.25},
                      int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = static_cast<int>(channelAmplitudes.size());
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    const int frames = static_cast<int>(seconds * rate);
    std::vector<short> samples;
    for (int i = 0; i < frames; ++i)
        for (double amplitude : channelAmplitudes)
            samples.push_back(static_cast<short>(amplitude * 32767 * std::sin(2 * std::numbers::pi * 440.0 * i / rate)));
    sf_writef_short(file, samples.data(), frames);
    sf_close(file);
}

}  // namespace lc::testing
