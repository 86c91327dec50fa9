#pragma once
// Seeking talent: one of the player's generals visits the province for a free general; the
// server draws and judges the candidate.
namespace lc {

struct Game;

// The fee of a visit.
inline constexpr int kRecruitFee = 50;

// Choice 1 of the city-action menu for the general at position p of ownGenerals (after the
// menu's gold and busy checks): refuses a player whose experience allows no more generals, or
// who already leads a spirit and stands in the wilderness; otherwise pays the fee and sends
// RecruitVisit. Window thread; called without the world lock held.
void RecruitNewGeneral(Game& game, int p);

// How many generals a player may have found: 3, and one more for every 200 points of score.
int RecruitLimit(int score);

}  // namespace lc
