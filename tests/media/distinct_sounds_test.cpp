#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

#include "sound_measures.h"
#include "sound_names.h"

namespace lc {
namespace {

using testing::kProgramDir;
using testing::kSourceDir;

// Two sounds are near-identical when their lengths differ by less than a tenth and their
// fingerprints (24 log-spaced bands of 46 ms frames, in dB below the clip's loudest, floored at
// -50 dB; see sound_measures.h) by less than this mean absolute distance. Measured: the same
// file scores 0, two takes of one filtered noise about 3, a copy a semitone higher 2 (a noise)
// to 4 (a voice, a tone); "ban" and "no" score 17, two voices a step apart on the voices' grid
// of pitch and pace 4 and more.
constexpr double kNearIdentical = 4.0;

// Two sounds differ only in length when, stretched to one length, their shapes are this alike or
// more (ShapeLikeness; two takes of one noise score 0.99, a swoosh and the same swoosh a third
// longer as much).
constexpr double kAlikeInShape = 0.95;

// One sound played under two names on purpose: the twin hit banks differ only in the names of
// the arrow hits, one name for each side.
const std::set<std::pair<std::string, std::string>> kOneSoundTwoNames = {{"hit_arrow1", "hit_arrow_1"},
                                                                        {"hit_arrow2", "hit_arrow_2"}};

struct Printed {
    std::string name;
    testing::Fingerprint print;
};

std::vector<Printed> FingerprintAll() {
    std::vector<Printed> all;
    for (const auto& [name, kind] : testing::AllSoundNames(kSourceDir).sounds) {
        const testing::Clip clip = testing::ReadClip(kProgramDir / "sounds" / (name + ".wav"));
        if (clip.Read() && !clip.samples.empty()) all.push_back({name, testing::FingerprintOf(clip)});
    }
    return all;
}

// The commonest refusal falls: its last third sounds at least two semitones below its first.
// It is told apart from the other refusals, "no" (a falling glide) and "busy" (a beep
// repeated).
TEST(DistinctSounds, BanFallsAndIsNeitherNoNorBusy) {
    const testing::Clip ban = testing::ReadClip(kProgramDir / "sounds" / "ban.wav");
    ASSERT_TRUE(ban.Read()) << ban.error;
    const double third = ban.Seconds() / 3;
    const double first = testing::StrongestFrequency(ban, 0, third);
    const double last = testing::StrongestFrequency(ban, 2 * third, 3 * third);
    EXPECT_LT(last, first * std::pow(2.0, -2.0 / 12)) << "ban goes from " << first << " Hz to " << last << " Hz";
    for (const char* other : {"no", "busy"}) {
        const testing::Clip clip = testing::ReadClip(kProgramDir / "sounds" / (std::string(other) + ".wav"));
        ASSERT_TRUE(clip.Read()) << other;
        EXPECT_GE(testing::FingerprintDistance(testing::FingerprintOf(ban), testing::FingerprintOf(clip)), kNearIdentical)
            << other;
    }
}

// Sounds that the game names differently are told apart, all at one threshold: no two of them
// are near-identical, whatever their kind (a curse and a heal, fire and its blaze, a hard and a
// light blow on one armour, two weapon classes drawn, two swings, two voices saying one mood).
TEST(DistinctSounds, DifferentlyNamedSoundsAreToldApart) {
    const std::vector<Printed> all = FingerprintAll();
    ASSERT_GT(all.size(), 1000u);
    int alike = 0;
    std::ostringstream report;
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            const Printed &a = all[i], &b = all[j];
            if (kOneSoundTwoNames.contains({a.name, b.name}) || kOneSoundTwoNames.contains({b.name, a.name})) continue;
            const double distance = testing::FingerprintDistance(a.print, b.print);
            if (distance < kNearIdentical && ++alike <= 40)
                report << a.name << " ~ " << b.name << ": " << distance << " dB\n";
        }
    EXPECT_EQ(alike, 0) << alike << " pairs sound alike:\n" << report.str();
}

// One mood said by two voices means one thing (a general greets, laughs, dies); which general
// says it is for his voice to tell (the voices' own tests).
bool OneMoodInTwoVoices(const std::string& a, const std::string& b) {
    static const std::regex voiceClip("p[0-9]+_([a-z]+)");
    std::smatch x, y;
    return std::regex_match(a, x, voiceClip) && std::regex_match(b, y, voiceClip) && x[1] == y[1];
}

// Sounds that mean different things differ in shape, not only in length: stretched to one
// length, no two of them are alike (kAlikeInShape). Each skill's swing has a shape of its own, a
// hard and a light blow on one armour differ by more than how long they ring, and a beast's
// cries by more than how long it cries.
TEST(DistinctSounds, SoundsOfDifferentMeaningsDifferInShapeNotOnlyInLength) {
    const std::vector<Printed> all = FingerprintAll();
    ASSERT_GT(all.size(), 1000u);
    std::vector<std::pair<double, std::string>> alike;
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            const Printed &a = all[i], &b = all[j];
            if (kOneSoundTwoNames.contains({a.name, b.name}) || kOneSoundTwoNames.contains({b.name, a.name}) ||
                OneMoodInTwoVoices(a.name, b.name))
                continue;
            const double likeness = testing::ShapeLikeness(a.print, b.print);
            if (likeness >= kAlikeInShape) alike.emplace_back(likeness, a.name + " ~ " + b.name);
        }
    std::sort(alike.rbegin(), alike.rend());
    std::ostringstream report;
    for (size_t k = 0; k < alike.size() && k < 40; ++k) report << alike[k].second << ": " << alike[k].first << "\n";
    EXPECT_TRUE(alike.empty()) << alike.size() << " pairs differ only in length:\n" << report.str();
}

// A beast's bite is heard as a bite, the light nip (bite1) as much as the bone-crusher (bite5):
// each snaps and crunches for a quarter of a second to a little over half a second, heard to its
// end (its 10 ms frames within 30 dB of its loudest span 0.2 s and more, so that no tick is
// padded out with silence), and each has a shape of its own among its siblings.
TEST(DistinctSounds, EachBiteSnapsAndCrunchesInAShapeOfItsOwn) {
    std::vector<Printed> bites;
    for (int n = 1; n <= 5; ++n) {
        const std::string name = "bite" + std::to_string(n);
        const testing::Clip clip = testing::ReadClip(kProgramDir / "sounds" / (name + ".wav"));
        ASSERT_TRUE(clip.Read()) << name << ": " << clip.error;
        EXPECT_GE(clip.Seconds(), 0.24) << name;
        EXPECT_LE(clip.Seconds(), 0.6) << name;
        const size_t frame = clip.rate / 100;
        std::vector<double> levels;
        for (size_t at = 0; at + frame <= clip.samples.size(); at += frame)
            levels.push_back(testing::LevelOver(clip, double(at) / clip.rate, double(at + frame) / clip.rate));
        const double loudest = *std::max_element(levels.begin(), levels.end());
        const auto heard = [&](double level) { return level >= loudest - 30; };
        const auto first = std::find_if(levels.begin(), levels.end(), heard);
        const auto last = std::find_if(levels.rbegin(), levels.rend(), heard).base();
        EXPECT_GE(0.01 * double(last - first), 0.2) << name << " is heard for " << 0.01 * double(last - first) << " s";
        bites.push_back({name, testing::FingerprintOf(clip)});
    }
    for (size_t i = 0; i < bites.size(); ++i)
        for (size_t j = i + 1; j < bites.size(); ++j) {
            const Printed &a = bites[i], &b = bites[j];
            EXPECT_LT(testing::ShapeLikeness(a.print, b.print), kAlikeInShape) << a.name << " ~ " << b.name;
            EXPECT_GE(testing::FingerprintDistance(a.print, b.print), kNearIdentical) << a.name << " ~ " << b.name;
        }
}

// Each voice's grunt is its own: no two of the 46 voices grunt alike in shape (kAlikeInShape),
// as the other moods two voices say may. A grunt is one short syllable, whose shape a voice's
// pace does not change, so that two voices of one pitch would grunt as one.
TEST(DistinctSounds, EachVoicesGruntIsItsOwn) {
    std::vector<Printed> grunts;
    for (int voice = 1; voice <= 46; ++voice) {
        const std::string name = "p" + std::to_string(voice) + "_grunt";
        const testing::Clip clip = testing::ReadClip(kProgramDir / "sounds" / (name + ".wav"));
        ASSERT_TRUE(clip.Read()) << name << ": " << clip.error;
        grunts.push_back({name, testing::FingerprintOf(clip)});
    }
    std::vector<std::pair<double, std::string>> alike;
    for (size_t i = 0; i < grunts.size(); ++i)
        for (size_t j = i + 1; j < grunts.size(); ++j) {
            const double likeness = testing::ShapeLikeness(grunts[i].print, grunts[j].print);
            if (likeness >= kAlikeInShape) alike.emplace_back(likeness, grunts[i].name + " ~ " + grunts[j].name);
        }
    std::sort(alike.rbegin(), alike.rend());
    std::ostringstream report;
    for (const auto& [likeness, pair] : alike) report << pair << ": " << likeness << "\n";
    EXPECT_TRUE(alike.empty()) << alike.size() << " pairs of voices grunt alike:\n" << report.str();
}

// No spirit is a copy of a living voice: every clip of a spirit (voices 27 to 36) differs in shape
// from the clip of the same mood of every living voice (1 to 26) (kAlikeInShape), as a voice of
// another world should, whatever pitch and mouth the two share.
TEST(DistinctSounds, NoSpiritClipIsANearCopyOfALivingVoices) {
    static const std::regex voiceClip("p([0-9]+)_([a-z]+)");
    std::map<std::string, std::map<int, testing::Fingerprint>> byMood;  // mood -> voice -> print
    for (const Printed& printed : FingerprintAll()) {
        std::smatch match;
        if (!std::regex_match(printed.name, match, voiceClip)) continue;
        const int voice = std::stoi(match[1].str());
        if (voice <= 36) byMood[match[2].str()][voice] = printed.print;
    }
    ASSERT_GE(byMood.size(), 18u);
    int spiritClips = 0;
    std::vector<std::pair<double, std::string>> alike;
    for (const auto& [mood, prints] : byMood)
        for (const auto& [spirit, print] : prints) {
            if (spirit < 27) continue;
            ++spiritClips;
            for (const auto& [voice, living] : prints)
                if (voice < 27) {
                    const double likeness = testing::ShapeLikeness(print, living);
                    if (likeness >= kAlikeInShape)
                        alike.emplace_back(likeness, "p" + std::to_string(spirit) + "_" + mood + " ~ p" +
                                                         std::to_string(voice));
                }
        }
    EXPECT_GE(spiritClips, 10 * 15);  // the five of a duel and the ten taunts at least
    std::sort(alike.rbegin(), alike.rend());
    std::ostringstream report;
    for (size_t k = 0; k < alike.size() && k < 40; ++k) report << alike[k].second << ": " << alike[k].first << "\n";
    EXPECT_TRUE(alike.empty()) << alike.size() << " spirit clips are near copies of a living voice's:\n"
                               << report.str();
}

}  // namespace
}  // namespace lc
