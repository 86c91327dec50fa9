#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "generator_speech.h"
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

// How far (semitones) the pitch of a track's voiced frames glides from its start to its end: a
// line fitted to it, the frames further than 4 semitones from their median (a wrong octave)
// left out.
double Glide(const std::vector<double>& track) {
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

double Glide(const testing::Clip& clip) { return Glide(testing::PitchTrack(clip.samples, clip.rate)); }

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
    for (const char* mood : {"hey", "giggle", "laugh", "impatient", "surprise", "smile"}) {
        const testing::Clip clip = Voice(voice, mood);
        EXPECT_TRUE(clip.Read()) << voice << " " << mood;
        for (double pitch : testing::PitchTrack(clip.samples, clip.rate))
            if (pitch > 0) pitches.push_back(pitch);
        seconds += clip.Seconds();
    }
    return {voice, Median(pitches), seconds};
}

// Two voices of one group (the men and bandits, the women, the men and the women among the
// spirits, whose colour sets them apart from the living) are told apart: their pitches (the median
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
        for (const char* mood : {"hey", "giggle", "laugh", "impatient", "surprise", "smile"}) {
            const testing::Fingerprint print = testing::FingerprintOf(Voice(voice, mood));
            plain.frames.insert(plain.frames.end(), print.frames.begin(), print.frames.end());
        }
        return testing::Brightness(plain);
    };
    double brightestWoman = 0;
    for (int voice = 1; voice <= kSpeakingVoices; ++voice)
        if (IsWoman(voice)) brightestWoman = std::max(brightestWoman, brightness(voice));
    for (int voice = 1; voice <= kSpeakingVoices; ++voice)
        if (!IsWoman(voice)) {
            EXPECT_LT(brightness(voice), brightestWoman) << "p" << voice;
        }
}

// Every voice's second tone rises, not only most voices': the 咦 (yí, the surprise) of each
// climbs at least 2 semitones.
TEST(Voices, EveryVoicesRisingToneRises) {
    for (int voice = 1; voice <= kSpeakingVoices; ++voice)
        EXPECT_GE(Glide(Voice(voice, "surprise")), 2.0) << "p" << voice << "_surprise";
}

// A spirit's rising tone rises where his voice is clearly heard, not only in its blur: the 咦 (yí,
// the surprise) of each spirit (27 to 36), measured on its clearly voiced frames alone, has at
// least 10 of them (0.1 s) and climbs at least 3.5 semitones there. An echo or a hall that says
// the tone again sounds its low start under its high end: those frames sound two pitches at
// once and are no longer clearly voiced, or the line fitted to them falls back.
TEST(Voices, EachSpiritsRisingToneRisesWhereHisVoiceIsClear) {
    for (int voice = 27; voice <= kSpeakingVoices; ++voice) {
        const testing::Clip clip = Voice(voice, "surprise");
        ASSERT_TRUE(clip.Read()) << voice;
        const std::vector<double> track = testing::ClearPitchTrack(clip.samples, clip.rate);
        const auto voiced = std::count_if(track.begin(), track.end(), [](double pitch) { return pitch > 0; });
        EXPECT_GE(voiced, 10) << "p" << voice << "_surprise is clearly voiced in " << voiced << " frames";
        EXPECT_GE(Glide(track), 3.5) << "p" << voice << "_surprise";
    }
}

// The espeak-ng variant (the mouth: its formants) each speaking voice says its clips with, as
// the generator lists them.
std::map<int, std::string> Mouths() {
    static const std::regex voiceClip("sounds/p([0-9]+)_[a-z]+\\.wav");
    std::map<int, std::string> mouths;
    for (const testing::SpokenClip& clip : testing::GeneratorSpeech()) {
        std::smatch match;
        if (std::regex_match(clip.file, match, voiceClip))
            mouths[std::stoi(match[1].str())] = clip.voice.substr(clip.voice.find('+') + 1);
    }
    return mouths;
}

constexpr int kFirstSpirit = 27;

testing::Clip Stretch(const testing::Clip& clip, size_t first, size_t end) {
    testing::Clip part = clip;
    part.samples.assign(clip.samples.begin() + long(first), clip.samples.begin() + long(end));
    return part;
}

// How loud the 啊 of a death cry 呃啊 stands against its 呃, in dB as the ear weighs them: the cry
// is cut where its level (the power of the 50 ms around each 10 ms frame) dips deepest in the
// middle half of what is heard of it (the frames within 30 dB of its loudest), and each vowel is
// measured by its loudness (GatedLevel).
double AAgainstE(const testing::Clip& clip) {
    const size_t frame = clip.rate / 100;
    std::vector<double> power;
    for (size_t at = 0; at + frame <= clip.samples.size(); at += frame) {
        double sum = 0;
        for (size_t i = at; i < at + frame; ++i) sum += double(clip.samples[i]) * clip.samples[i];
        power.push_back(sum / double(frame));
    }
    if (power.size() < 8) return -200;
    std::vector<double> level(power.size());
    for (size_t f = 0; f < power.size(); ++f) {
        const size_t from = f < 2 ? 0 : f - 2, to = std::min(power.size(), f + 3);
        double sum = 0;
        for (size_t g = from; g < to; ++g) sum += power[g];
        level[f] = testing::Decibels(sum / double(to - from));
    }
    const double loudest = *std::max_element(level.begin(), level.end());
    size_t first = 0, last = level.size() - 1;
    while (level[first] < loudest - 30) ++first;
    while (level[last] < loudest - 30) --last;
    const auto dip = std::min_element(level.begin() + long(first + (last - first) / 4),
                                      level.begin() + long(first + 3 * (last - first) / 4) + 1);
    const size_t cut = size_t(dip - level.begin()) * frame;
    const testing::Clip heard = testing::EarWeighted(clip);
    return testing::GatedLevel(Stretch(heard, cut, heard.samples.size())) - testing::GatedLevel(Stretch(heard, 0, cut));
}

// How strong the band of an /a/'s first formant (600 to 1000 Hz) stands in a clip against all
// of a voice up to 2.5 kHz, where a spirit's muffling sets in (80 Hz to 2.5 kHz), in dB.
double ABand(const testing::Clip& clip) {
    return testing::BandLevel(clip, 600, 1000) - testing::BandLevel(clip, 80, 2500);
}

// A spirit speaks through the mouth of living voices (their espeak-ng variant) in a colour of his
// own, and that colour keeps the first formant of his vowels: the 啊 of his death cry 呃啊 stands
// against its 呃, and the /a/ band stands in his laugh 哈哈哈, no more than 1.5 dB under where they
// stand in the lowest of the living voices of his mouth (a colour that takes out the middle near
// 800 Hz drops his 啊 under his 呃).
TEST(Voices, EachSpiritKeepsTheFirstFormantOfHisVowels) {
    const std::map<int, std::string> mouths = Mouths();
    ASSERT_EQ(mouths.size(), size_t(kSpeakingVoices));
    int dull = 0;
    std::ostringstream report;
    for (int spirit = kFirstSpirit; spirit <= kSpeakingVoices; ++spirit) {
        double cry = 200, laugh = 200;
        std::string living;
        for (int voice = 1; voice < kFirstSpirit; ++voice)
            if (mouths.at(voice) == mouths.at(spirit)) {
                cry = std::min(cry, AAgainstE(Voice(voice, "die")));
                laugh = std::min(laugh, ABand(Voice(voice, "laugh")));
                living += " p" + std::to_string(voice);
            }
        ASSERT_FALSE(living.empty()) << "no living voice speaks with the mouth of p" << spirit;
        const double spiritCry = AAgainstE(Voice(spirit, "die")), spiritLaugh = ABand(Voice(spirit, "laugh"));
        report << "p" << spirit << " (" << mouths.at(spirit) << ", as" << living << "): the a of the death cry against"
               << " its e " << spiritCry << " dB (living at least " << cry << "), the /a/ band in the laugh "
               << spiritLaugh << " dB (" << laugh << ")\n";
        dull += spiritCry < cry - 1.5;
        dull += spiritLaugh < laugh - 1.5;
    }
    EXPECT_EQ(dull, 0) << report.str();
}

// The colour of a voice: where the energy of its spoken clips lies, over the bands of the
// fingerprint (in dB under its strongest band, floored at -50 dB).
std::array<double, testing::Fingerprint::kBands> Colour(int voice) {
    std::array<double, testing::Fingerprint::kBands> energy{};
    for (const char* mood : {"hey", "shout", "roar", "yell", "die", "giggle", "laugh", "impatient", "angry", "fire",
                             "surprise", "breath", "grunt", "hurt", "groan", "smile", "fierce"})
        for (const auto& frame : testing::FingerprintOf(Voice(voice, mood)).frames)
            for (int band = 0; band < testing::Fingerprint::kBands; ++band)
                energy[band] += std::pow(10.0, frame[band] / 10);
    const double strongest = *std::max_element(energy.begin(), energy.end());
    for (double& band : energy) band = std::max(-50.0, 10 * std::log10(band / strongest));
    return energy;
}

// How far apart two colours are: the mean difference (dB) over the bands.
double ColourDistance(const std::array<double, testing::Fingerprint::kBands>& a,
                      const std::array<double, testing::Fingerprint::kBands>& b) {
    double sum = 0;
    for (int band = 0; band < testing::Fingerprint::kBands; ++band) sum += std::fabs(a[band] - b[band]);
    return sum / testing::Fingerprint::kBands;
}

// The spirits are heard from another world by their colour: every spirit stands further from the
// nearest living voice of his sex (the men 1 to 12 and 19 to 26, the women 13 to 18) than any of
// those living voices stands from the nearest of the others.
TEST(Voices, EachSpiritStandsFurtherFromTheLivingInColourThanTheLivingFromEachOther) {
    std::map<int, std::array<double, testing::Fingerprint::kBands>> colours;
    for (int voice = 1; voice <= kSpeakingVoices; ++voice) colours[voice] = Colour(voice);
    int near = 0;
    std::ostringstream report;
    for (const bool women : {false, true}) {
        std::vector<int> living;
        for (int voice = 1; voice < kFirstSpirit; ++voice)
            if (IsWoman(voice) == women) living.push_back(voice);
        auto nearest = [&](int voice) {
            std::pair<double, int> best{1e9, 0};
            for (int other : living)
                if (other != voice) best = std::min(best, {ColourDistance(colours[voice], colours[other]), other});
            return best;
        };
        std::pair<double, int> widest{0, 0};
        for (int voice : living) widest = std::max(widest, {nearest(voice).first, voice});
        report << (women ? "women" : "men") << ": the living stand at most " << widest.first
               << " dB from the nearest other (p" << widest.second << ")\n";
        for (int spirit = kFirstSpirit; spirit <= kSpeakingVoices; ++spirit) {
            if (IsWoman(spirit) != women) continue;
            const auto [distance, voice] = nearest(spirit);
            report << "  p" << spirit << ": " << distance << " dB from p" << voice << "\n";
            near += distance <= widest.first;
        }
    }
    EXPECT_EQ(near, 0) << near << " spirits are as near to a living voice as the living are to each other:\n"
                       << report.str();
}

}  // namespace
}  // namespace lc
