// The reading of a biography's end, turn by turn, on the roster's own names.
#include "biography_killer.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/text.h"
#include "roster/biography_table.h"
#include "roster/roster_id.h"

namespace lc {
namespace {

TEST(BiographyKiller, ReadsEveryTurnThatNamesTheKiller) {
    struct Case { const char* text; int killer; bool byGivenName; Manner manner; };
    const Case cases[] = {
        {"为关羽斩。", 101, false, Manner::Beheaded},
        {"为操杀。", 14, true, Manner::Killed},
        {"降曹操为水军都督，为操所杀。", 14, true, Manner::Killed},          // the clause of the death names him
        {"张绣军杀。", 357, false, Manner::Killed},                         // his army counts as the man
        {"为张任军射杀。", 352, false, Manner::ShotDead},
        {"为高定部将鄂焕所杀。", 73, false, Manner::Killed},                // the officer, not his master
        {"为范疆、张达刺杀。", 77, false, Manner::Killed},                  // of two the first
        {"为周仓擒，关羽斩。", 375, false, Manner::CapturedAndExecuted},    // the captor, not the headsman
        {"为潘璋所擒，被孙权斩。", 215, false, Manner::CapturedAndExecuted},
        {"为赵云擒斩。", 367, false, Manner::CapturedAndExecuted},
        {"为孙策所败，董袭斩之。", 67, false, Manner::Beheaded},            // the clause of the death decides
        {"被孙权斩。", 251, false, Manner::Beheaded},
        {"孙策挟死。", 242, false, Manner::ByAngerCurseShoutFireOrCrush},
        {"为诸葛亮气死。", 391, false, Manner::ByAngerCurseShoutFireOrCrush},
        {"为郭图所谗，忧愤而死。", 106, false, Manner::ByAngerCurseShoutFireOrCrush},
        {"石亭为陆逊所败，上书谢罪，疽发于背而死。", 185, false, Manner::Killed},  // defeated
        {"为许贡门客所伤，金疮迸裂而亡。", 304, false, Manner::Killed},         // wounded, by his retainers
        {"为操所逼，服毒死。", 14, true, Manner::Killed},                         // forced
        {"蜀亡，为司马昭剐。", 239, false, Manner::Sliced},                // a fallen realm is no man's death
        {"为周瑜斩首祭旗。", 380, false, Manner::Beheaded},
    };
    for (const Case& c : cases) {
        const KillerReading reading = ReadKiller(c.text, NamesOfTheAge());
        SCOPED_TRACE(GbkToUtf8(c.text));
        EXPECT_EQ(reading.id, c.killer);
        EXPECT_EQ(reading.byGivenName, c.byGivenName);
        EXPECT_EQ(reading.manner, c.manner) << MannerName(reading.manner);
    }
}

// A death without a killer of its own falls to the man who harmed him earlier in the sentence
// only where the harm brought it on: grief, a wound that broke open, poison he was driven to, an
// abscess after the defeat, an illness of his grief or of his wound. A man who dies of age, or of
// an illness that the sentence does not tie to the harm, dies his own death, and his victor is no
// bane of his.
TEST(BiographyKiller, ADeathAfterHarmFallsToTheHarmerUnlessHeDiedOfAgeOrIllness) {
    struct Case { const char* text; int killer; };
    const Case cases[] = {
        {"为郭图所谗，忧愤而死。", 106},                          // slandered, and died of grief
        {"石亭为陆逊所败，上书谢罪，疽发于背而死。", 185},        // defeated, and the abscess broke out
        {"为许贡门客所伤，金疮迸裂而亡。", 304},                  // wounded, and the wound broke open
        {"为操所逼，服毒死。", 14},                                // forced to the poison
        {"为司马师所败，忧愤而亡。", 235},
        {"为许贡门客所伤，金疮病发而亡。", 304},                  // the illness of his wound
        {"为郭图所谗，忧愤病死。", 106},                           // an illness of grief
        {"为郭图所谗，忧愤成疾而死。", 106},
        {"为袁绍所谗，郁郁病死。", 330},                           // an illness of gloom
        {"为曹操所伤，箭疮复发，病亡。", 14},                      // the wound, told in a clause of its own
        {"为孙权所败，寿终而死。", 0},                             // old age
        {"为郭淮所破，后病死。", 0},                               // an illness, later
        {"为陆逊所败，病亡。", 0},
        {"为陆逊所败，染疾而亡。", 0},
        {"为曹操所伤，老死。", 0},
        {"为袁绍所谗，忧愤，后寿终而死。", 0},                     // grief, yet he died of age
        {"为司马懿所逼，善终而亡。", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(GbkToUtf8(c.text));
        EXPECT_EQ(ReadKiller(c.text, NamesOfTheAge()).id, c.killer);
    }
}

TEST(BiographyKiller, NamesNoKillerWhereNoManKilledHim) {
    for (const char* text : {
             "为甘宁射伤。",               // wounded, not killed
             "为甘宁所擒。",               // taken alive
             "为徐晃所疑，降蜀守汉中。",   // suspected, and went over
             "为徐晃所疑，降蜀，后病死。", // suspected: the illness is no man's doing
             "为曹操所用，病死。",         // employed
             "为司马懿所执，病死。",       // held
             "为秦宓所屈，忧死。",         // outargued
             "为袁绍所败，自焚而死。",     // his own hand
             "行刺董卓未成被杀。",         // the man he struck at is not said to have killed him
             "关、张杀。",                 // surnames alone
             "温酒斩华雄。",               // he is the killer
             "为流矢所中而死，",           // no man's arrow
             "战死于沓中。",
         }) {
        EXPECT_EQ(ReadKiller(text, NamesOfTheAge()).id, 0) << GbkToUtf8(text);
    }
}

// Every row of the roster reads as it did before the reader learnt to tell an illness the harm
// brought on from one of his own: the killer and the manner of each of rows 1 to 433, the rows
// not listed naming none.
TEST(BiographyKiller, EveryRowOfTheRosterReadsAsItDid) {
    constexpr Manner kKilled = Manner::Killed, kBeheaded = Manner::Beheaded, kShot = Manner::ShotDead,
                     kTaken = Manner::CapturedAndExecuted, kSliced = Manner::Sliced,
                     kAngered = Manner::ByAngerCurseShoutFireOrCrush;
    struct Read { int killer; Manner manner; };
    const std::map<int, Read> readings = {
        {1, {203, kKilled}}, {3, {101, kBeheaded}}, {5, {380, kBeheaded}}, {6, {14, kKilled}}, {8, {367, kKilled}},
        {9, {101, kBeheaded}}, {10, {84, kBeheaded}}, {11, {357, kKilled}}, {12, {357, kShot}}, {13, {341, kKilled}},
        {24, {238, kKilled}}, {25, {282, kKilled}}, {27, {185, kKilled}}, {28, {216, kKilled}}, {30, {391, kAngered}},
        {32, {341, kKilled}}, {34, {101, kBeheaded}}, {37, {298, kTaken}}, {38, {347, kBeheaded}},
        {40, {216, kKilled}}, {41, {367, kTaken}}, {45, {367, kKilled}}, {47, {337, kKilled}}, {49, {189, kKilled}},
        {50, {337, kTaken}}, {56, {84, kKilled}}, {57, {128, kShot}}, {60, {357, kKilled}}, {63, {186, kKilled}},
        {64, {14, kKilled}}, {65, {216, kKilled}}, {66, {203, kKilled}}, {70, {186, kKilled}}, {75, {154, kKilled}},
        {76, {242, kAngered}}, {77, {337, kSliced}}, {78, {186, kKilled}}, {81, {332, kKilled}}, {82, {14, kKilled}},
        {83, {167, kSliced}}, {84, {228, kShot}}, {86, {367, kKilled}}, {89, {313, kKilled}}, {91, {238, kBeheaded}},
        {93, {289, kKilled}}, {94, {100, kKilled}}, {97, {268, kKilled}}, {98, {215, kTaken}}, {101, {199, kTaken}},
        {103, {135, kShot}}, {106, {150, kKilled}}, {109, {367, kBeheaded}}, {110, {101, kBeheaded}},
        {113, {267, kKilled}}, {116, {238, kKilled}}, {119, {191, kKilled}}, {122, {101, kBeheaded}},
        {123, {238, kKilled}}, {126, {239, kSliced}}, {129, {84, kKilled}}, {131, {341, kKilled}},
        {132, {91, kKilled}}, {137, {347, kKilled}}, {140, {108, kKilled}}, {141, {367, kKilled}},
        {142, {347, kShot}}, {145, {14, kKilled}}, {146, {101, kBeheaded}}, {149, {387, kKilled}},
        {151, {401, kKilled}}, {153, {303, kKilled}}, {155, {298, kKilled}}, {156, {262, kKilled}},
        {157, {186, kKilled}}, {158, {191, kKilled}}, {160, {100, kBeheaded}}, {161, {289, kKilled}},
        {163, {267, kTaken}}, {170, {325, kKilled}}, {172, {298, kKilled}}, {186, {241, kTaken}},
        {188, {367, kKilled}}, {190, {341, kKilled}}, {193, {298, kKilled}}, {195, {391, kBeheaded}},
        {196, {14, kKilled}}, {197, {289, kKilled}}, {198, {84, kKilled}}, {199, {208, kKilled}},
        {201, {192, kKilled}}, {202, {238, kBeheaded}}, {205, {101, kBeheaded}}, {207, {129, kKilled}},
        {208, {167, kSliced}}, {211, {367, kKilled}}, {212, {186, kKilled}}, {213, {186, kKilled}},
        {215, {100, kKilled}}, {216, {375, kTaken}}, {218, {352, kShot}}, {219, {367, kKilled}},
        {221, {282, kBeheaded}}, {224, {260, kBeheaded}}, {226, {101, kBeheaded}}, {228, {378, kKilled}},
        {233, {128, kBeheaded}}, {240, {152, kShot}}, {241, {313, kBeheaded}}, {242, {304, kKilled}},
        {243, {253, kKilled}}, {247, {168, kShot}}, {255, {347, kBeheaded}}, {256, {347, kShot}},
        {259, {391, kAngered}}, {261, {267, kBeheaded}}, {262, {154, kKilled}}, {263, {101, kBeheaded}},
        {264, {14, kKilled}}, {265, {191, kKilled}}, {266, {313, kBeheaded}}, {267, {192, kBeheaded}},
        {268, {101, kBeheaded}}, {270, {387, kKilled}}, {271, {235, kKilled}}, {274, {14, kKilled}},
        {275, {70, kKilled}}, {276, {70, kKilled}}, {278, {267, kAngered}}, {279, {391, kAngered}},
        {283, {367, kKilled}}, {284, {341, kAngered}}, {289, {128, kBeheaded}}, {290, {100, kKilled}},
        {294, {337, kKilled}}, {296, {106, kAngered}}, {297, {367, kKilled}}, {301, {162, kKilled}},
        {302, {247, kKilled}}, {304, {242, kKilled}}, {305, {370, kBeheaded}}, {306, {303, kKilled}},
        {309, {14, kKilled}}, {310, {67, kBeheaded}}, {312, {242, kKilled}}, {313, {101, kBeheaded}},
        {315, {191, kKilled}}, {318, {289, kKilled}}, {319, {14, kKilled}}, {322, {303, kBeheaded}},
        {323, {73, kKilled}}, {326, {242, kAngered}}, {327, {122, kKilled}}, {332, {18, kKilled}},
        {334, {100, kKilled}}, {336, {216, kBeheaded}}, {340, {337, kSliced}}, {341, {77, kKilled}},
        {346, {124, kKilled}}, {347, {62, kShot}}, {350, {378, kKilled}}, {351, {298, kKilled}}, {352, {341, kTaken}},
        {354, {303, kKilled}}, {356, {367, kKilled}}, {358, {301, kKilled}}, {360, {14, kKilled}},
        {363, {247, kKilled}}, {366, {191, kKilled}}, {369, {391, kBeheaded}}, {371, {191, kKilled}},
        {373, {14, kKilled}}, {374, {70, kKilled}}, {376, {337, kKilled}}, {377, {341, kKilled}},
        {379, {242, kKilled}}, {380, {391, kAngered}}, {381, {73, kKilled}}, {382, {84, kKilled}},
        {384, {367, kKilled}}, {385, {367, kKilled}}, {390, {249, kKilled}}, {397, {18, kKilled}},
        {398, {122, kKilled}}, {401, {391, kShot}}, {409, {345, kKilled}}, {415, {84, kShot}}, {424, {243, kKilled}},
        {425, {391, kAngered}}, {429, {14, kBeheaded}}
    };
    const std::set<int> byGivenName = {6, 64, 82, 264, 274, 309, 319, 360, 373};  // 曹操 as "操"
    ASSERT_EQ(readings.size(), 189u);
    for (int id = 1; id < kFirstSpiritId; ++id) {
        const std::string biography = GeneralBiography(id);
        SCOPED_TRACE(testing::Message() << id << " " << GbkToUtf8(biography));
        const KillerReading reading = ReadKiller(biography, NamesOfTheAge());
        const auto it = readings.find(id);
        EXPECT_EQ(reading.id, it == readings.end() ? 0 : it->second.killer);
        if (it == readings.end()) continue;
        EXPECT_EQ(reading.manner, it->second.manner) << MannerName(reading.manner);
        EXPECT_EQ(reading.byGivenName, byGivenName.contains(id));
    }
}

}  // namespace
}  // namespace lc
