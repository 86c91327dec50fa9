#include "biography_kin.h"

#include <string>
#include <vector>

#include "platform/text.h"

namespace lc {
namespace {

struct KinWords {
    Kin kin;
    std::vector<std::string_view> words;  // the longer first, so "之女" is not read as "女"
};

const std::vector<KinWords>& WordsAfterTheNamed() {
    static const std::vector<KinWords> words = {
        {Kin::AdoptiveFather, {"乞养之子", "养子", "义子"}},
        {Kin::Father, {"长子", "次子", "三子", "四子", "五子", "六子", "少子", "之子", "子", "之女", "长女", "次女", "女"}},
        {Kin::Mother, {"生"}},
        {Kin::BrotherInLaw, {"妻弟", "妻兄"}},  // before "妻": "刘备妻弟" is her brother, not his wife
        {Kin::Husband, {"次妻", "之妻", "妻"}},
        {Kin::Brother, {"兄弟"}},
        {Kin::ElderBrother, {"之弟", "弟"}},
        {Kin::ElderClansman, {"族弟", "从弟"}},
        {Kin::Uncle, {"之侄", "侄", "从子", "族子", "甥"}},
        {Kin::GreatGrandfather, {"曾孙"}},
        {Kin::FatherInLaw, {"婿"}},
        {Kin::Lord, {"歌伎"}},
    };
    return words;
}

const std::vector<KinWords>& WordsAfterTheOther() {
    static const std::vector<KinWords> words = {
        {Kin::Father, {"父"}},
        {Kin::Wife, {"之妻", "妻", "妾"}},
        {Kin::ElderBrother, {"兄"}},
    };
    return words;
}

// The kin that the words right after one of the places where the name stands make.
Kin KinAfter(std::string_view biography, std::string_view name, const std::vector<KinWords>& table) {
    for (int at = GbkFind(biography, name); at != 0; at = GbkFind(biography, name, at + 1)) {
        const std::string rest = Mid(biography, at + static_cast<int>(name.size()));
        for (const KinWords& entry : table)
            for (std::string_view word : entry.words)
                if (rest.compare(0, word.size(), word) == 0) return entry.kin;
    }
    return Kin::None;
}

}  // namespace

const char* KinName(Kin kin) {
    switch (kin) {
        case Kin::None: return "none";
        case Kin::Father: return "father";
        case Kin::Mother: return "mother";
        case Kin::AdoptiveFather: return "adoptive father";
        case Kin::Husband: return "husband";
        case Kin::Wife: return "wife";
        case Kin::ElderBrother: return "elder brother";
        case Kin::Brother: return "brother";
        case Kin::ElderClansman: return "elder clansman";
        case Kin::Uncle: return "uncle";
        case Kin::GreatGrandfather: return "great-grandfather";
        case Kin::FatherInLaw: return "father-in-law";
        case Kin::BrotherInLaw: return "brother-in-law";
        case Kin::Lord: return "lord";
        case Kin::Clansman: return "clansman";
    }
    return "";
}

Kin KinOfNamed(std::string_view biography, std::string_view name) {
    const Kin kin = KinAfter(biography, name, WordsAfterTheNamed());
    if (kin != Kin::None) return kin;
    return GbkContains(biography, std::string("随") + std::string(name)) ? Kin::Lord : Kin::None;
}

Kin KinToNamed(std::string_view biography, std::string_view name) {
    return KinAfter(biography, name, WordsAfterTheOther());
}

}  // namespace lc
