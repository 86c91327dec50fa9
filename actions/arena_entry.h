#pragma once
// Tournaments at the wilderness corners: entering a general and choosing an arena.
namespace lc {

struct Game;

// Choice 10 of the city-action menu for the general at position p of ownGenerals (after the
// menu's busy check): the 20-gold check, the garrison check, then arenaGeneral := p and
// TournamentEntryRequest.
void EnterTournament(Game& game, int p);

// Enter in ListMode::Arenas on line kind (1 to 4): checks arenaGeneral against the arena's
// entry rule and sends ArenaChallengeRequest.
void EnterArena(Game& game, int kind);

}  // namespace lc
