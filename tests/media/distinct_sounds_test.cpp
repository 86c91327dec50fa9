#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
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
// length, no two of them are alike (a shape likeness of 0.95 or more; two takes of one noise
// score 0.99, a swoosh and the same swoosh a third longer as much). Each skill's swing has a
// shape of its own, a hard and a light blow on one armour differ by more than how long they
// ring, and a beast's cries by more than how long it cries.
TEST(DistinctSounds, SoundsOfDifferentMeaningsDifferInShapeNotOnlyInLength) {
    constexpr double kAlike = 0.95;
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
            if (likeness >= kAlike) alike.emplace_back(likeness, a.name + " ~ " + b.name);
        }
    std::sort(alike.rbegin(), alike.rend());
    std::ostringstream report;
    for (size_t k = 0; k < alike.size() && k < 40; ++k) report << alike[k].second << ": " << alike[k].first << "\n";
    EXPECT_TRUE(alike.empty()) << alike.size() << " pairs differ only in length:\n" << report.str();
}

}  // namespace
}  // namespace lc
