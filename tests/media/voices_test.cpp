#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "sound_measures.h"
#include "sound_names.h"

namespace lc {
namespace {

using testing::kProgramDir;

testing::Clip Voice(int voice, const std::string& mood) {
    return testing::ReadClip(kProgramDir / "sounds" / ("p" + std::to_string(voice) + "_" + mood + ".wav"));
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

double Semitones(double from, double to) { return 12 * std::log2(to / from); }

// How far (semitones) the pitch of a clip's voiced frames glides from its start to its end: a
// line fitted to it, the frames further than 4 semitones from their median (a wrong octave)
// left out.
double Glide(const testing::Clip& clip) {
    const std::vector<double> track = testing::PitchTrack(clip.samples, clip.rate);
    std::vector<double> pitch, at;
    for (size_t i = 0; i < track.size(); ++i)
        if (track[i] > 0) pitch.push_back(12 * std::log2(track[i])), at.push_back(0.01 * double(i));
    const double median = Median(pitch);
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0, first = 1e9, last = -1e9;
    for (size_t i = 0; i < pitch.size(); ++i) {
        if (std::fabs(pitch[i] - median) > 4) continue;
        n += 1, sx += at[i], sy += pitch[i], sxx += at[i] * at[i], sxy += at[i] * pitch[i];
        first = std::min(first, at[i]), last = std::max(last, at[i]);
    }
    if (n < 5) return 0;
    return (n * sxy - sx * sy) / (n * sxx - sx * sx) * (last - first);
}

constexpr int kSpeakingVoices = 36;

// The women's voices: 13 to 18, and the spirits 35 and 36.
bool IsWoman(int voice) { return (voice >= 13 && voice <= 18) || voice >= 35; }

// The tones are heard as Mandarin's: a second tone rises and a fourth falls by several semitones
// (a speaker's second tone climbs some 5 semitones, the fourth falls further), not by one or two
// as a squeezed range makes them. Measured on each voice's 咦 (yí, the surprise) and 唉 (ài, the
// groan) and 喝 (hè, the shout): their median over the voices, so that a voice whose effects
// blur its pitch counts for little.
TEST(Voices, TonesRiseAndFallAsMandarinDoes) {
    std::vector<double> rises, falls;
    std::ostringstream report;
    for (int voice = 1; voice <= kSpeakingVoices; ++voice) {
        rises.push_back(Glide(Voice(voice, "surprise")));
        falls.push_back(-Glide(Voice(voice, "groan")));
        falls.push_back(-Glide(Voice(voice, "shout")));
        report << "p" << voice << ": rises " << rises.back() << ", falls " << falls[falls.size() - 2] << " and "
               << falls.back() << "\n";
    }
    EXPECT_GE(Median(rises), 4.5) << report.str();
    EXPECT_GE(Median(falls), 4.5) << report.str();
}

// A voice as its plain manner is heard: the median pitch of the voiced frames of its plain clips,
// and their length together (its pace).
struct Heard {
    int voice;
    double pitch, seconds;
};

Heard HeardPlain(int voice) {
    std::vector<double> pitches;
    double seconds = 0;
    for (const char* mood : {"hey", "giggle", "laugh", "impatient", "surprise", "grunt"}) {
        const testing::Clip clip = Voice(voice, mood);
        EXPECT_TRUE(clip.Read()) << voice << " " << mood;
        for (double pitch : testing::PitchTrack(clip.samples, clip.rate))
            if (pitch > 0) pitches.push_back(pitch);
        seconds += clip.Seconds();
    }
    return {voice, Median(pitches), seconds};
}

// Two voices of one group (the men and bandits, the women, the men and the women among the
// spirits, whose echo sets them apart from the living) are told apart: their pitches (the median
// of their plain clips) lie at least 1.5 semitones apart, or their paces (the length of the same
// plain clips) at least 12 %.
TEST(Voices, EachIsToldApartFromTheOthersOfItsGroup) {
    const std::vector<std::vector<int>> groups = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 19, 20, 21, 22, 23, 24, 25, 26},
                                                  {13, 14, 15, 16, 17, 18},
                                                  {27, 28, 29, 30, 31, 32, 33, 34},
                                                  {35, 36}};
    int alike = 0;
    std::ostringstream report;
    for (const std::vector<int>& group : groups) {
        std::vector<Heard> heard;
        for (int voice : group) {
            heard.push_back(HeardPlain(voice));
            report << "p" << voice << ": " << heard.back().pitch << " Hz, " << heard.back().seconds << " s\n";
        }
        for (size_t i = 0; i < heard.size(); ++i)
            for (size_t j = i + 1; j < heard.size(); ++j) {
                const Heard &a = heard[i], &b = heard[j];
                const double pitch = std::fabs(Semitones(a.pitch, b.pitch));
                const double pace = std::max(a.seconds, b.seconds) / std::min(a.seconds, b.seconds);
                if (pitch < 1.5 && pace < 1.12 && ++alike <= 20)
                    report << "p" << a.voice << " ~ p" << b.voice << ": " << pitch << " semitones, paces " << pace << "\n";
            }
    }
    EXPECT_EQ(alike, 0) << alike << " pairs of voices sound alike:\n" << report.str();
}

// A man is heard as a man: every man's voice (the roster's men 1 to 12, the bandits and the spare
// men 19 to 26, the men among the spirits 27 to 34) lies at least 2 semitones under the lowest
// woman's (13 to 18, and the spirits 35 and 36).
TEST(Voices, MenSpeakClearlyBelowTheWomen) {
    std::vector<Heard> men, women;
    for (int voice = 1; voice <= kSpeakingVoices; ++voice)
        (IsWoman(voice) ? women : men).push_back(HeardPlain(voice));
    const Heard lowest = *std::min_element(women.begin(), women.end(),
                                           [](const Heard& a, const Heard& b) { return a.pitch < b.pitch; });
    for (const Heard& man : men)
        EXPECT_LE(Semitones(lowest.pitch, man.pitch), -2.0)
            << "p" << man.voice << " at " << man.pitch << " Hz, woman p" << lowest.voice << " at " << lowest.pitch << " Hz";
}

// A man keeps a man's mouth however high he speaks: no man's voice is brighter (its formants
// higher) than the brightest woman's, as a man's voice whose pitch was shifted up together with
// its formants would be. Brightness over the plain clips of each voice.
TEST(Voices, NoManSoundsBrighterThanTheWomen) {
    auto brightness = [](int voice) {
        testing::Fingerprint plain;
        for (const char* mood : {"hey", "giggle", "laugh", "impatient", "surprise", "grunt"}) {
            const testing::Fingerprint print = testing::FingerprintOf(Voice(voice, mood));
            plain.frames.insert(plain.frames.end(), print.frames.begin(), print.frames.end());
        }
        return testing::Brightness(plain);
    };
    double brightestWoman = 0;
    for (int voice = 1; voice <= kSpeakingVoices; ++voice)
        if (IsWoman(voice)) brightestWoman = std::max(brightestWoman, brightness(voice));
    for (int voice = 1; voice <= kSpeakingVoices; ++voice)
        if (!IsWoman(voice)) { EXPECT_LT(brightness(voice), brightestWoman) << "p" << voice; }
}

// Every voice's second tone rises, not only most voices': the 咦 (yí, the surprise) of each
// climbs at least 2 semitones.
TEST(Voices, EveryVoicesRisingToneRises) {
    for (int voice = 1; voice <= kSpeakingVoices; ++voice)
        EXPECT_GE(Glide(Voice(voice, "surprise")), 2.0) << "p" << voice << "_surprise";
}

}  // namespace
}  // namespace lc
