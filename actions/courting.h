#pragma once
// Courting (拢络) a general who serves an absent player in this province: the list of
// candidates is asked for, one is chosen, the fee is paid and the server decides.
namespace lc {

struct Game;

// The ranks of the own generals and the courted one together may not exceed this.
inline constexpr int kCourtingRankLimit = 120;

// Choice 7 of the city-action menu: with 50 gold or more remembers the roster id of general p
// as chosenGeneral and sends
// TalentListQuery for the player's cell; otherwise "broken" and his surprised voice.
void RequestTalentList(Game& game, int p);

// Whether the courting of roster general h may go ahead: enough gold, and a band that stays
// within the rank limit; then the fee is paid and true comes back.
bool CheckCourtTalent(Game& game, int h);

// Enter in ListMode::Talents on the line of roster general h: CheckCourtTalent, then
// CourtingRequest for the general of chosenGeneral and h and the sound "lure". Refused with
// "ban" alone when nobody was chosen, with the generals list when he has left meanwhile, and
// with "ban" and a text when the player has courted as often as the server takes within its
// window; nothing is paid then.
void CourtTalent(Game& game, int h);

}  // namespace lc
