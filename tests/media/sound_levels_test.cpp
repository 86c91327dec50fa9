#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <vector>

#include "audio/sound_effects.h"
#include "sound_measures.h"
#include "sound_names.h"

namespace lc {
namespace {

using testing::SoundKind;
using testing::kProgramDir;
using testing::kSourceDir;

struct Measured {
    std::string name;
    SoundKind kind;
    testing::Clip clip;
    double level;  // EarLevel, dB of full scale
};

std::vector<Measured> MeasureAll(const testing::SoundNames& names) {
    std::vector<Measured> all;
    for (const auto& [name, kind] : names.sounds) {
        testing::Clip clip = testing::ReadClip(kProgramDir / "sounds" / (name + ".wav"));
        if (!clip.Read() || clip.samples.empty()) continue;  // the test of the files names it
        const double level = testing::EarLevel(clip);
        all.push_back({name, kind, std::move(clip), level});
    }
    return all;
}

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

bool Spoken(SoundKind kind) { return kind == SoundKind::Voice || kind == SoundKind::Emoticon; }

// Every clip is levelled on its own, as the ear weighs it: every sound within 6 dB of the median
// of them all, the voices as loud as the effects (within 3 dB of their median), the ten taunts
// and ten emoticons of every voice within 3 dB of the taunts' median, and nothing so quiet that
// the loudest piece of music, at the volume it starts at, covers it.
TEST(SoundLevels, VoicesMatchTheEffectsAndNothingSinksUnderTheMusic) {
    const testing::SoundNames names = testing::AllSoundNames(kSourceDir);
    const std::vector<Measured> all = MeasureAll(names);
    ASSERT_GT(all.size(), 1000u);

    std::vector<double> effects, taunts;
    for (const Measured& m : all) {
        if (!Spoken(m.kind)) effects.push_back(m.level);
        if (names.taunts.contains(m.name)) taunts.push_back(m.level);
    }
    ASSERT_GT(effects.size(), 300u);
    ASSERT_EQ(taunts.size(), 46u * 10 + 10);
    const double effectLevel = Median(effects), tauntLevel = Median(taunts);
    std::vector<double> levels;
    for (const Measured& m : all) levels.push_back(m.level);
    const double median = Median(levels);

    double music = -200;
    for (const std::string& piece : names.music)
        music = std::max(music, testing::EarLevel(testing::ReadClip(kProgramDir / "music" / (piece + ".mp3"))));
    const double musicAsPlayed = music + 20 * std::log10(kDefaultMusicVolume / 100.0);

    int off = 0, voicesOff = 0, tauntsOff = 0, underMusic = 0;
    std::ostringstream report;
    for (const Measured& m : all) {
        if (std::fabs(m.level - median) > 6) {
            if (++off <= 10) report << m.name << " " << m.level << " dB, all sounds " << median << " dB\n";
        }
        if (Spoken(m.kind) && std::fabs(m.level - effectLevel) > 3) {
            if (++voicesOff <= 10) report << m.name << " " << m.level << " dB, effects " << effectLevel << " dB\n";
        }
        if (names.taunts.contains(m.name) && std::fabs(m.level - tauntLevel) > 3) {
            if (++tauntsOff <= 10) report << m.name << " " << m.level << " dB, taunts " << tauntLevel << " dB\n";
        }
        if (m.level < musicAsPlayed) {
            if (++underMusic <= 10) report << m.name << " " << m.level << " dB under the music " << musicAsPlayed << " dB\n";
        }
    }
    EXPECT_EQ(off, 0) << report.str();
    EXPECT_EQ(voicesOff, 0) << report.str();
    EXPECT_EQ(tauntsOff, 0) << report.str();
    EXPECT_EQ(underMusic, 0) << report.str();
}

// A sound is levelled by its body, not only by its loudest moment: the integrated loudness
// (BS.1770, which weighs the whole sound) of every file lies within 3.2 LU of the median of them
// all, so a potion's munching is heard as loud as the gulp that closes it would be alone, a
// flogging as loud as a spell, and no voice's cry sinks under the others'.
TEST(SoundLevels, EverySoundsBodyIsAtTheCommonLoudness) {
    const std::vector<Measured> all = MeasureAll(testing::AllSoundNames(kSourceDir));
    ASSERT_GT(all.size(), 1000u);
    std::vector<double> loudness;
    for (const Measured& m : all) loudness.push_back(testing::IntegratedLoudness(m.clip));
    const double median = Median(loudness);
    int off = 0;
    std::ostringstream report;
    for (size_t i = 0; i < all.size(); ++i)
        if (std::fabs(loudness[i] - median) > 3.2 && ++off <= 15)
            report << all[i].name << " " << loudness[i] << " LUFS, all sounds " << median << " LUFS\n";
    EXPECT_EQ(off, 0) << off << " sounds are off the common loudness:\n" << report.str();
}

// Nothing is spent on rumble under hearing: at most 1 % of a file's energy lies below 20 Hz
// (brown noise left as it comes carries most of its power there), the music's included.
TEST(SoundLevels, NoFileCarriesRumbleUnderHearing) {
    const testing::SoundNames names = testing::AllSoundNames(kSourceDir);
    std::vector<std::filesystem::path> files;
    for (const auto& [name, kind] : names.sounds) files.push_back(kProgramDir / "sounds" / (name + ".wav"));
    for (const std::string& piece : names.music) files.push_back(kProgramDir / "music" / (piece + ".mp3"));
    ASSERT_GT(files.size(), 1000u);
    int rumbling = 0;
    std::ostringstream report;
    for (const std::filesystem::path& file : files) {
        const testing::Clip clip = testing::ReadClip(file);
        if (!clip.Read() || clip.samples.empty()) continue;  // the test of the files names it
        const double share = testing::EnergyShareBelow(clip, 20);
        if (share > 0.01 && ++rumbling <= 10) report << file.filename().string() << ": " << 100 * share << " % below 20 Hz\n";
    }
    EXPECT_EQ(rumbling, 0) << rumbling << " files rumble:\n" << report.str();
}

// A clip starts and ends at rest: no step or click at either end (an offset left by a
// distortion, a cut in the middle of a wave).
TEST(SoundLevels, EveryClipStartsAndEndsAtRest) {
    const std::vector<Measured> all = MeasureAll(testing::AllSoundNames(kSourceDir));
    ASSERT_GT(all.size(), 1000u);
    int steps = 0;
    std::ostringstream report;
    for (const Measured& m : all) {
        const double first = testing::PeakOver(m.clip, 0, 1);
        const double last = testing::PeakOver(m.clip, m.clip.samples.size() - 1, 1);
        if (first > -50 || last > -50) {
            if (++steps <= 10) report << m.name << " starts at " << first << " dB, ends at " << last << " dB\n";
        }
    }
    EXPECT_EQ(steps, 0) << report.str();
}

}  // namespace
}  // namespace lc
