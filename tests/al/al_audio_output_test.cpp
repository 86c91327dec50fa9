/*
 * Drives the OpenAL audio output against a loopback mixer that renders into memory. Effects play
 * once per call and overlapping plays add up, while missing or non-wave files stay silent. Music
 * moves between stopped, playing, paused and nothing-open, and channel volumes scale each side.
 * Render services the output before each 10 ms piece so streamed music stays queued, and it
 * averages energy over the pieces so renders of different lengths compare.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "loopback.h"
#include "platform/al/al_audio_output.h"
#include "support/temp_folder.h"

namespace lc {
namespace {

using testing::kSilence;

class AlAudioOutput : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test needs the in-memory engine, so SetUp stops at once without it.
        ASSERT_TRUE(mix.engine) << "OpenAL Soft renders to memory";
        audio = std::make_unique<OpenAlAudioOutput>(mix.engine);
    }

    // Mixes faster than real time, so the music's queue is kept full between the pieces.
    testing::Energy Render(double seconds) {
        testing::Energy sum;
        // The piece count is seconds divided by 10 ms, truncated.
        const int pieces = static_cast<int>(seconds / 0.01);
        for (int i = 0; i < pieces; ++i) {
            audio->Service();
            const testing::Energy piece = mix.RenderSeconds(0.01);
            // Each piece's energy is divided by the piece count, so the sum is a mean per piece
            // rather than a total that grows with length.
            sum.left += piece.left / pieces;
            sum.right += piece.right / pieces;
        }
        return sum;
    }

    testing::TempFolder folder;
    testing::Loopback mix;
    std::unique_ptr<OpenAlAudioOutput> audio;
};

TEST_F(AlAudioOutput, EffectsPlayOnceAndOverlap) {
    testing::WriteTone(folder / "ok.wav", 0.15, 22050, {0.1});
    audio->PlayEffect(folder / "ok.wav", false);
    // The energy of one play is the reference for the overlap check below.
    const double once = Render(0.2).Total();
    EXPECT_GT(once, 1e-4);
    // The 0.15 s tone ended inside the first 0.2 s render, so this second render must be silent.
    EXPECT_LT(Render(0.2).Total(), kSilence) << "played once";

    audio->PlayEffect(folder / "ok.wav", false);
    audio->PlayEffect(folder / "ok.wav", false);
    // Two plays started together double the amplitude. Energy goes with amplitude squared, so the
    // ratio is about 4.
    EXPECT_NEAR(Render(0.2).Total() / once, 4.0, 0.2) << "two plays at once: twice the amplitude";
}

TEST_F(AlAudioOutput, StereoEffectsKeepTheirSides) {
    testing::WriteTone(folder / "right.wav", 0.3, 22050, {0.0, 0.2});
    audio->PlayEffect(folder / "right.wav", false);
    const testing::Energy energy = Render(0.2);
    EXPECT_GT(energy.right, 1e-4);
    EXPECT_LT(energy.left, kSilence);
}

TEST_F(AlAudioOutput, AnEffectThatIsMissingOrNotAWaveIsSilence) {
    // The text file begins like a RIFF header but holds no audio, and the AIFF file holds valid
    // audio in another format. Both must stay silent.
    std::ofstream(folder / "text.wav") << "RIFF but not really";
    testing::WriteTone(folder / "aiff.wav", 0.3, 22050, {0.25}, SF_FORMAT_AIFF | SF_FORMAT_PCM_16);
    for (const char* name : {"missing.wav", "text.wav", "aiff.wav"}) {
        audio->PlayEffect(folder / name, false);
        EXPECT_LT(Render(0.1).Total(), kSilence) << name;
    }
    // A file that turns up later plays.
    testing::WriteTone(folder / "missing.wav", 0.3);
    // A failed name is not remembered as bad; once the file exists it plays.
    audio->PlayEffect(folder / "missing.wav", false);
    EXPECT_GT(Render(0.1).Total(), 1e-4);
}

TEST_F(AlAudioOutput, MusicPlaysPausesStopsAndReadsStoppedAtItsEnd) {
    testing::WriteTone(folder / "piece.wav", 1.5, 44100, {0.2, 0.2});
    // Opening alone leaves the piece stopped and silent until PlayMusic.
    audio->OpenMusic(folder / "piece.wav");
    EXPECT_EQ(audio->GetMusicState(), AudioOutput::kStopped);
    EXPECT_LT(Render(0.1).Total(), kSilence) << "opened, not playing";

    audio->PlayMusic();
    EXPECT_EQ(audio->GetMusicState(), AudioOutput::kPlaying);
    EXPECT_GT(Render(0.5).Total(), 1e-3);

    audio->PauseMusic();
    EXPECT_EQ(audio->GetMusicState(), AudioOutput::kPaused);
    EXPECT_LT(Render(0.1).Total(), kSilence);
    audio->PlayMusic();  // resumes: 1 s of the piece is left
    EXPECT_GT(Render(0.9).Total(), 1e-3);
    EXPECT_EQ(audio->GetMusicState(), AudioOutput::kPlaying);
    // Of the 1.5 s, 0.5 s and then 0.9 s have played, so this 0.3 s render passes the end.
    Render(0.3);
    EXPECT_EQ(audio->GetMusicState(), AudioOutput::kStopped) << "played to its end";

    audio->PlayMusic();  // from the beginning again: the whole 1.5 s
    EXPECT_GT(Render(1.3).Total(), 1e-3);
    EXPECT_EQ(audio->GetMusicState(), AudioOutput::kPlaying);

    audio->StopMusic();
    EXPECT_EQ(audio->GetMusicState(), AudioOutput::kStopped);
    EXPECT_LT(Render(0.1).Total(), kSilence);
    audio->PlayMusic();  // rewound by the stop
    EXPECT_GT(Render(1.3).Total(), 1e-3);
    EXPECT_EQ(audio->GetMusicState(), AudioOutput::kPlaying);

    audio->CloseMusic();
    EXPECT_EQ(audio->GetMusicState(), AudioOutput::kNothingOpen);
    EXPECT_LT(Render(0.1).Total(), kSilence);
}

TEST_F(AlAudioOutput, ChannelVolumesScaleEachSide) {
    testing::WriteTone(folder / "piece.wav", 3.0, 44100, {0.2, 0.2});
    audio->OpenMusic(folder / "piece.wav");
    EXPECT_EQ(audio->GetVolume(0), 100);
    audio->PlayMusic();
    const testing::Energy full = Render(0.3);

    audio->SetVolume(0, 25);
    audio->SetVolume(1, 25);
    Render(0.05);  // the mixer glides to a new gain
    const testing::Energy quarter = Render(0.3);  // both sides alike: heard at once
    // Volume 25 is a quarter of the amplitude, giving 1/16 of the energy on each side.
    EXPECT_NEAR(quarter.left / full.left, 1.0 / 16, 0.01);
    EXPECT_NEAR(quarter.right / full.right, 1.0 / 16, 0.01);

    audio->SetVolume(0, 0);
    audio->SetVolume(1, 101);  // outside: not applied
    EXPECT_EQ(audio->GetVolume(0), 0);
    // The rejected 101 leaves channel 1 at its previous 25.
    EXPECT_EQ(audio->GetVolume(1), 25);
    Render(1.0);  // the balance reaches the queue's later buffers
    const testing::Energy leftOff = Render(0.3);
    EXPECT_LT(leftOff.left, kSilence);
    EXPECT_NEAR(leftOff.right / full.right, 1.0 / 16, 0.01);

    audio->OpenMusic(folder / "piece.wav");  // a piece opens at full volume
    EXPECT_EQ(audio->GetVolume(0), 100);
    EXPECT_EQ(audio->GetVolume(1), 100);
}

TEST_F(AlAudioOutput, AMissingPieceLeavesThePlayerEmpty) {
    testing::WriteTone(folder / "piece.wav", 1.0, 44100, {0.2, 0.2});
    std::ofstream(folder / "noise.mp3") << "not music";
    for (const char* name : {"gone.mp3", "noise.mp3"}) {
        audio->OpenMusic(folder / "piece.wav");
        audio->PlayMusic();
        audio->OpenMusic(folder / name);  // closes the piece that was open
        EXPECT_EQ(audio->GetMusicState(), AudioOutput::kNothingOpen) << name;
        audio->PlayMusic();
        audio->SetVolume(0, 50);
        // With nothing open, setting a volume has no effect and the volume reads 0.
        EXPECT_EQ(audio->GetVolume(0), 0) << name;
        EXPECT_LT(Render(0.1).Total(), kSilence) << name;
    }
}

TEST_F(AlAudioOutput, Mp3PiecesPlay) {
    testing::WriteTone(folder / "ok.wav", 0.1);
    // libsndfile writes MP3 where it was built with LAME, as Debian's is.
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    // Writes a probe MP3 first. If libsndfile cannot open one for writing, the test is skipped.
    if (SNDFILE* probe = sf_open((folder / "probe.mp3").c_str(), SFM_WRITE, &info)) sf_close(probe);
    else GTEST_SKIP() << "this libsndfile cannot write MP3, so there is no piece to play";
    testing::WriteTone(folder / "title.mp3", 1.0, 44100, {0.2, 0.2}, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);

    audio->OpenMusic(folder / "title.mp3");
    ASSERT_EQ(audio->GetMusicState(), AudioOutput::kStopped);
    audio->PlayMusic();
    const testing::Energy energy = Render(0.8);
    EXPECT_GT(energy.left, 1e-3);
    EXPECT_GT(energy.right, 1e-3);
    // The piece lasts 1.0 s, so 0.8 s plus 0.5 s passes its end.
    Render(0.5);
    EXPECT_EQ(audio->GetMusicState(), AudioOutput::kStopped) << "played to its end";
}

}  // namespace
}  // namespace lc
