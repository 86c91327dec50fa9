// The reading of a biography's end, turn by turn, on the roster's own names.
#include "biography_killer.h"

#include <gtest/gtest.h>

#include "platform/text.h"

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
// abscess after the defeat. A man who dies of age or of an illness after a defeat dies his own
// death, and his victor is no bane of his.
TEST(BiographyKiller, ADeathAfterHarmFallsToTheHarmerUnlessHeDiedOfAgeOrIllness) {
    struct Case { const char* text; int killer; };
    const Case cases[] = {
        {"为郭图所谗，忧愤而死。", 106},                          // slandered, and died of grief
        {"石亭为陆逊所败，上书谢罪，疽发于背而死。", 185},        // defeated, and the abscess broke out
        {"为许贡门客所伤，金疮迸裂而亡。", 304},                  // wounded, and the wound broke open
        {"为操所逼，服毒死。", 14},                                // forced to the poison
        {"为司马师所败，忧愤而亡。", 235},
        {"为孙权所败，寿终而死。", 0},                             // old age
        {"为郭淮所破，后病死。", 0},                               // an illness, later
        {"为陆逊所败，病亡。", 0},
        {"为曹操所伤，老死。", 0},
        {"为袁绍所谗，郁郁病死。", 0},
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

}  // namespace
}  // namespace lc
