#include "biography_killer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/text.h"
#include "roster/general_table.h"
#include "roster/roster_id.h"

namespace lc {
namespace {

constexpr int kCaoCao = 14;  // the one general the biographies also call by his given name

constexpr std::array<std::string_view, 9> kDeathEndings = {"杀", "斩", "剐", "诛", "弑", "死", "亡", "斩之", "斩首祭旗"};
// What a man did to him that may lead to his death: defeated him, wounded him, slandered him,
// forced him. Suspected, employed, held or outargued him, the man did not.
constexpr std::array<std::string_view, 6> kCauses = {"败", "破", "伤", "谗", "谮", "逼"};
// A death of his own: of age, which no harm brings on, or of an illness that the sentence does
// not tie to the harm.
constexpr std::array<std::string_view, 4> kAge = {"寿终", "善终", "老死", "终老"};
constexpr std::array<std::string_view, 2> kIllness = {"病", "疾"};
// What ties an illness to the harm before it: the grief, gloom, anger or shame the harm left him
// with, the wound it dealt him ("忧愤病死", "金疮病发而亡").
constexpr std::array<std::string_view, 11> kHarmsToll = {"忧", "愤", "郁", "恚", "恨", "悲", "惧", "惭",
                                                         "疮", "伤", "疽"};
constexpr std::array<std::string_view, 7> kAngerCurseShoutFireOrCrush = {"气死", "骂死", "惊死", "吓死",
                                                                         "烧死", "挟死", "忧愤而死"};

bool ContainsAny(std::string_view text, std::span<const std::string_view> words) {
    return std::any_of(words.begin(), words.end(), [&](std::string_view word) { return GbkContains(text, word); });
}

bool EndsWith(std::string_view text, std::string_view word) {
    const int at = GbkFindLast(text, word);
    return at != 0 && at - 1 + word.size() == text.size();
}

struct Clause {
    std::string text;
    bool endsSentence;
};

std::vector<Clause> Clauses(std::string_view biography) {
    std::vector<Clause> clauses;
    std::string text;
    for (size_t at = 0; at < biography.size();) {
        const auto length = static_cast<size_t>(GbkCharLength(biography, at));
        const std::string_view character = biography.substr(at, length);
        at += length;
        if (character == "，" || character == "。") {
            clauses.push_back({Trim(text), character == "。"});
            text.clear();
        } else {
            text += character;
        }
    }
    if (!Trim(text).empty()) clauses.push_back({Trim(text), true});
    return clauses;
}

struct NameAt {
    size_t offset;
    int id;
};

// The roster names in a text in order, the longest one at each place.
std::vector<NameAt> NamesIn(std::string_view text, const RosterNames& names) {
    std::vector<NameAt> found;
    for (size_t at = 0; at < text.size();) {
        size_t longest = 0;
        int id = 0;
        for (const auto& [name, nameId] : names)
            if (name.size() > longest && text.compare(at, name.size(), name) == 0) longest = name.size(), id = nameId;
        if (id != 0) {
            found.push_back({at, id});
            at += longest;
        } else {
            at += static_cast<size_t>(GbkCharLength(text, at));
        }
    }
    return found;
}

// The killer named by the words between "为" and the verb: of two men the first, and within his
// words the last name ("高定部将鄂焕", "张绣军").
std::optional<KillerReading> Agent(std::string_view words, const RosterNames& names) {
    const int mark = GbkFind(words, "、");
    const std::string first = mark ? Left(words, mark - 1) : std::string(words);
    const std::vector<NameAt> found = NamesIn(first, names);
    if (!found.empty()) return KillerReading{found.back().id};
    if (GbkContains(first, "操")) return KillerReading{kCaoCao, true};
    return std::nullopt;
}

// The man after "为" up to the given word ("所" or "擒"), or to the end.
std::optional<KillerReading> AgentAfterWei(std::string_view clause, std::string_view upTo, const RosterNames& names) {
    const int wei = GbkFind(clause, "为");
    if (wei == 0) return std::nullopt;
    const std::string after = Mid(clause, wei + 2);
    if (upTo.empty()) return Agent(after, names);
    const int end = GbkFind(after, upTo);
    if (end == 0) return std::nullopt;
    std::string words = Left(after, end - 1);
    if (EndsWith(words, "所")) words.resize(words.size() - 2);
    return Agent(words, names);
}

// The man who, as the clause says, did him one of the causes ("为郭图所谗").
std::optional<KillerReading> Cause(std::string_view clause, const RosterNames& names) {
    const int wei = GbkFind(clause, "为");
    const int by = wei ? GbkFind(clause, "所", wei + 2) : 0;
    if (by == 0) return std::nullopt;
    const std::string deed = Mid(clause, by + 2, 2);
    if (std::find(kCauses.begin(), kCauses.end(), deed) == kCauses.end()) return std::nullopt;
    return AgentAfterWei(clause, "所", names);
}

std::optional<KillerReading> ClauseKiller(std::string_view clause, const RosterNames& names) {
    if (GbkContains(clause, "为")) return AgentAfterWei(clause, "", names);
    if (const int bei = GbkFind(clause, "被")) {
        const std::vector<NameAt> found = NamesIn(Mid(clause, bei + 2), names);
        if (!found.empty() && found.front().offset == 0) return KillerReading{found.front().id};
    }
    const std::vector<NameAt> found = NamesIn(clause, names);
    if (!found.empty() && found.front().offset == 0) return KillerReading{found.front().id};
    if (clause.substr(0, 2) == "操") return KillerReading{kCaoCao, true};
    return std::nullopt;
}

Manner MannerOf(std::string_view clause, bool captured) {
    if (captured) return Manner::CapturedAndExecuted;
    if (GbkContains(clause, "剐")) return Manner::Sliced;
    if (GbkContains(clause, "射杀") || GbkContains(clause, "射死")) return Manner::ShotDead;
    for (std::string_view word : kAngerCurseShoutFireOrCrush)
        if (GbkContains(clause, word)) return Manner::ByAngerCurseShoutFireOrCrush;
    if (GbkContains(clause, "斩")) return Manner::Beheaded;
    return Manner::Killed;
}

}  // namespace

const RosterNames& NamesOfTheAge() {
    static const RosterNames names = [] {
        RosterNames built;
        for (int id = 1; id < kFirstSpiritId; ++id) built[GeneralRowAt(id).name] = id;
        return built;
    }();
    return names;
}

const char* MannerName(Manner manner) {
    switch (manner) {
        case Manner::Killed: return "killed";
        case Manner::Beheaded: return "beheaded";
        case Manner::ShotDead: return "shot dead";
        case Manner::CapturedAndExecuted: return "captured and executed";
        case Manner::Sliced: return "sliced";
        case Manner::ByAngerCurseShoutFireOrCrush: return "angered, cursed, shouted, burned or crushed to death";
    }
    return "";
}

KillerReading ReadKiller(std::string_view biography, const RosterNames& names) {
    std::optional<KillerReading> captor, cause;  // both last to the end of their sentence
    std::string sinceCause;                      // what the sentence tells after the harm
    for (const Clause& clause : Clauses(biography)) {
        const int taken = GbkFind(clause.text, "擒");
        if (!captor && taken) captor = AgentAfterWei(clause.text, "擒", names);
        const bool tellsDeath = std::any_of(kDeathEndings.begin(), kDeathEndings.end(),
                                            [&](std::string_view word) { return EndsWith(clause.text, word); });
        if (tellsDeath) {
            std::optional<KillerReading> killer = captor ? captor : ClauseKiller(clause.text, names);
            const bool ownIllness =
                ContainsAny(clause.text, kIllness) && !ContainsAny(sinceCause + clause.text, kHarmsToll);
            const bool ownDeath = GbkContains(clause.text, "自") ||  // by his own hand
                                  ContainsAny(clause.text, kAge) || ownIllness;
            if (!killer && !ownDeath) killer = cause;
            if (killer) {
                killer->manner = MannerOf(clause.text, captor.has_value());
                return *killer;
            }
            sinceCause += clause.text;
        } else if (auto agent = Cause(clause.text, names)) {
            cause = agent;
            sinceCause.clear();
        } else {
            sinceCause += clause.text;
        }
        if (clause.endsSentence) captor.reset(), cause.reset(), sinceCause.clear();
    }
    return {};
}

}  // namespace lc
