/*
 * Drives the OpenAL sound device's buffers against the loopback mixer. Pan from -10000 to 10000
 * places a sound between the sides, and stereo files are made mono so pan alone places them.
 * Volume attenuates in hundredths of a decibel, and frequency sets the playing rate, with 0
 * keeping the file's own. Voices decide how many plays of one buffer overlap, and a failed load
 * leaves a buffer silent. Load resolves names against the temp folder given to the device and
 * marks a failed load as a test failure, though it still returns the buffer.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "loopback.h"
#include "platform/al/al_sound_device.h"
#include "support/temp_folder.h"

namespace lc {
namespace {

using testing::kSilence;

class AlSoundDevice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mix.engine) << "OpenAL Soft renders to memory";
        // The device gets the temp folder, so names passed to Load are relative to it.
        device = std::make_unique<OpenAlSoundDevice>(mix.engine, folder.Path());
    }

    // A buffer of the device loaded from a file of the run folder, by its relative path.
    std::unique_ptr<SoundBuffer> Load(const std::string& name, int voices = 1) {
        auto buffer = device->CreateBuffer();
        EXPECT_TRUE(device->LoadWave(*buffer, name, voices)) << name;
        return buffer;
    }

    testing::TempFolder folder;
    testing::Loopback mix;
    std::unique_ptr<OpenAlSoundDevice> device;
};

TEST_F(AlSoundDevice, PanPlacesTheSoundBetweenLeftAndRight) {
    testing::WriteTone(folder / "tone.wav", 0.5);
    auto buffer = Load("tone.wav");
    // Stands in as the ratio when the right side is fully silent.
    constexpr double kNothingRight = 1e300;
    struct Case {
        int pan;
        double minLeftOverRight, maxLeftOverRight;
    } cases[] = {
        {-10000, 100, kNothingRight}, {-2000, 1.5, 100}, {0, 0.9, 1.1}, {2000, 0.01, 0.67}, {10000, 0, 0.01},
    };
    for (const Case& c : cases) {
        buffer->Play(c.pan);
        const testing::Energy energy = mix.RenderSeconds(0.2);
        buffer->Stop();
        ASSERT_GT(energy.Total(), 1e-3) << c.pan;
        const double ratio = energy.right > 0 ? energy.left / energy.right : kNothingRight;
        EXPECT_GE(ratio, c.minLeftOverRight) << c.pan;
        EXPECT_LE(ratio, c.maxLeftOverRight) << c.pan;
        // GetPan reports the pan passed to Play.
        EXPECT_EQ(buffer->GetPan(), c.pan);
    }
}

TEST_F(AlSoundDevice, SetPanMovesASoundThatIsPlaying) {
    testing::WriteTone(folder / "tone.wav", 1.0);
    auto buffer = Load("tone.wav");
    buffer->Play(-10000);
    const testing::Energy before = mix.RenderSeconds(0.2);
    buffer->SetPan(10000);
    mix.RenderSeconds(0.05);  // the mixer glides to a new place
    const testing::Energy after = mix.RenderSeconds(0.2);
    EXPECT_GT(before.left, 100 * before.right);
    EXPECT_GT(after.right, 100 * after.left);
    EXPECT_EQ(buffer->GetPan(), 10000);
}

TEST_F(AlSoundDevice, StereoFilesAreMadeMonoSoThePanAlonePlacesThem) {
    // The file is loud on the left only, yet played at full right it sounds only on the right.
    // This shows the sides were mixed down before panning.
    testing::WriteTone(folder / "left_only.wav", 0.5, 22050, {0.5, 0.0});
    auto buffer = Load("left_only.wav");
    buffer->Play(10000);
    const testing::Energy energy = mix.RenderSeconds(0.2);
    EXPECT_GT(energy.right, 1e-3);
    EXPECT_LT(energy.left, kSilence);
}

TEST_F(AlSoundDevice, VolumeIsAttenuationInHundredthsOfADecibel) {
    testing::WriteTone(folder / "tone.wav", 0.5);
    auto buffer = Load("tone.wav");
    auto energyAt = [&](int volume) {
        buffer->Play(0, volume);
        const double total = mix.RenderSeconds(0.2).Total();
        buffer->Stop();
        return total;
    };
    const double full = energyAt(0);
    EXPECT_NEAR(energyAt(-600) / full, 0.25, 0.02);  // -6 dB: half the amplitude
    // -2000 is -20 dB, a tenth of the amplitude and so 1/100 of the energy.
    EXPECT_NEAR(energyAt(-2000) / full, 0.01, 0.002);
    EXPECT_LT(energyAt(-10000), kSilence);
}

TEST_F(AlSoundDevice, FrequencySetsThePlayingRate) {
    testing::WriteTone(folder / "tone.wav", 0.4, 22050);
    auto buffer = Load("tone.wav");
    // Counts the 10 ms stretches that sound until the play ends.
    auto soundingStretches = [&](int frequency) {
        buffer->Play(0, 0, frequency);
        int stretches = 0;
        // The 0.4 s tone at its own 22050 rate sounds for 40 stretches of 10 ms. At 44100, twice
        // the rate, it lasts 20; at 11025 it lasts 80.
        for (int i = 0; i < 100; ++i) stretches += mix.RenderSeconds(0.01).Total() > kSilence;
        return stretches;
    };
    EXPECT_NEAR(soundingStretches(0), 40, 1);  // the file's own rate
    EXPECT_NEAR(soundingStretches(44100), 20, 1);
    EXPECT_NEAR(soundingStretches(11025), 80, 1);
}

TEST_F(AlSoundDevice, VoicesDecideWhetherASecondPlayOverlapsTheFirst) {
    testing::WriteTone(folder / "tone.wav", 1.0);
    for (int voices : {1, 2}) {
        auto buffer = Load("tone.wav", voices);
        buffer->Play(-10000);
        mix.RenderSeconds(0.05);
        buffer->Play(10000);  // while the first still sounds
        const testing::Energy energy = mix.RenderSeconds(0.2);
        EXPECT_GT(energy.left, 1e-3) << voices;
        // Each case plays left then right, so right-side energy shows whether the second play
        // sounded.
        if (voices == 1) EXPECT_LT(energy.right, kSilence) << "a slot of one voice drops the new play";
        else EXPECT_GT(energy.right, 1e-3) << "the next voice plays beside the first";
        buffer->Stop();
    }
}

TEST_F(AlSoundDevice, ManySlotsShareTheSourcesAndStillPlay) {
    testing::WriteTone(folder / "tone.wav", 0.05);
    std::vector<std::unique_ptr<SoundBuffer>> bank;
    // 400 buffers of 10 voices, each played twice, give 800 plays, more than the device's sources.
    for (int i = 0; i < 400; ++i) bank.push_back(Load("tone.wav", 10));
    for (auto& buffer : bank) {
        buffer->Play(0);
        buffer->Play(0);
    }
    // More plays than the device has sources: the latest ones sound.
    EXPECT_GT(mix.RenderSeconds(0.02).Total(), 1e-3);
    mix.RenderSeconds(0.1);
    // After 0.12 s of rendering, the 0.05 s tones have ended, and a new play still finds a source.
    bank.back()->Play(0);
    EXPECT_GT(mix.RenderSeconds(0.02).Total(), 1e-3);
}

TEST_F(AlSoundDevice, AFileThatIsMissingOrNotAWaveLeavesTheBufferSilent) {
    std::ofstream(folder / "text.wav") << "not a sound";
    testing::WriteTone(folder / "aiff.wav", 0.5, 22050, {0.25}, SF_FORMAT_AIFF | SF_FORMAT_PCM_16);
    testing::WriteTone(folder / "good.wav", 0.5);
    for (const char* name : {"missing.wav", "text.wav", "aiff.wav"}) {
        auto buffer = device->CreateBuffer();
        // Each bad file makes LoadWave return false and leaves Loaded false, and a later Play
        // stays silent.
        EXPECT_FALSE(device->LoadWave(*buffer, name, 1)) << name;
        EXPECT_FALSE(buffer->Loaded()) << name;
        buffer->Play(0);
        EXPECT_LT(mix.RenderSeconds(0.1).Total(), kSilence) << name;
    }
    // Loading a missing file over a good one leaves the buffer silent too.
    auto buffer = Load("good.wav");
    EXPECT_FALSE(device->LoadWave(*buffer, "missing.wav", 1));
    buffer->Play(0);
    EXPECT_LT(mix.RenderSeconds(0.1).Total(), kSilence);
}

}  // namespace
}  // namespace lc
