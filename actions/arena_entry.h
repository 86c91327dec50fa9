#pragma once
// Tournaments at the wilderness corners: entering a general and choosing an arena.
namespace lc {

struct Game;

// Choice 10 of the city-action menu for the general at position p of ownGenerals (after the
// menu's busy check): the 20-gold check, the garrison check, then arenaGeneral := his roster
// id and TournamentEntryRequest.
void EnterTournament(Game& game, int p);

// Enter in ListMode::Arenas on line kind (1 to 4): checks the general of arenaGeneral against
// the arena's entry rule and sends ArenaChallengeRequest; when he has left meanwhile, refused
// with the generals list.
void EnterArena(Game& game, int kind);

}  // namespace lc
