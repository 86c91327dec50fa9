#pragma once
// How a biography tells its general's end: the roster general it names as the man by whose hand
// (or army) he died, and the manner. The biographies are terse notes in a few set turns, and this
// reads those turns, so a test can hold every bane against the words of its row.
#include <map>
#include <string>
#include <string_view>

namespace lc {

// The last: angered, cursed, shouted, burned or crushed to death.
enum class Manner { Killed, Beheaded, ShotDead, CapturedAndExecuted, Sliced, ByAngerCurseShoutFireOrCrush };

const char* MannerName(Manner manner);

struct KillerReading {
    int id = 0;                // roster id of the killer; 0 when the text names none
    bool byGivenName = false;  // named by his given name alone ("为操杀")
    Manner manner = Manner::Killed;
};

// GBK name -> roster id of every general a biography may name.
using RosterNames = std::map<std::string, int>;

// The names of rows 1 to 433: the generals of the age (the spirits belong to an earlier one).
const RosterNames& NamesOfTheAge();

// The words that tell the death:
// - a clause that ends in a word of killing or dying ("杀", "斩", "剐", "诛", "弑", "死", "亡");
// - its killer is the man after "为" (the first of two, "为范疆、张达刺杀"; the last name before the
//   verb, so a general's army or his officer's title counts as him, "为张绣军所杀",
//   "为高定部将鄂焕所杀"), or after "被", or the man the clause opens with ("董袭斩之");
// - a captor ("为周仓擒，关羽斩") is the killer even where another man executes him;
// - a death without a killer of its own falls to the man who in the same sentence defeated,
//   wounded, slandered or forced him ("为郭图所谗，忧愤而死", "为操所逼，服毒死"), unless he died
//   by his own hand ("自焚") or a death of his own: of age ("寿终而死"), or of an illness that the
//   sentence does not tie to the harm ("后病死"; an illness of the grief or the wound the harm
//   left him, "忧愤病死", "金疮病发而亡", is the harm's);
//   a man who did him anything else ("为徐晃所疑", "为曹操所用") is no cause of his death;
// - 曹操 alone is also named by his given name ("为操杀").
// A clause that names no killer ("蜀亡", "战死") is passed over for a later one.
KillerReading ReadKiller(std::string_view biography, const RosterNames& names);

}  // namespace lc
