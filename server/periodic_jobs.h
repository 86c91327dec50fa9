#pragma once
// The server's periodic jobs: each a routine that runs to completion on a thread of its own,
// started by the game timer, and takes the world lock itself for its work. Desertion and the
// beasts are jobs of the same kind (desertion.h, beasts.h).
#include <string>

namespace lc {

struct Game;

using PeriodicJobRoutine = void (*)(Game& game);

// Starts the job on a worker thread (awaited at teardown); its handle is not kept. Nothing
// starts once the world's threads are being stopped.
void StartJobThread(Game& game, PeriodicJobRoutine job);
// Starts a save job on a thread of its own whose handle becomes saveThread, the thread that
// quitting and the fatal-error handler wait for. While the last save still runs no second one
// is started: it would write the same state a moment later, and replacing the handle would
// make the window thread wait for the running save. Call on the window thread, without the
// world lock. False when no save was started.
bool StartSaveThread(Game& game, PeriodicJobRoutine job);

// serverlog.bak and serverlog.ini.
void SaveGameBackup(Game& game);
void SaveGameRegular(Game& game);
// "test" to every online player; a connection that cannot take it is closed, and the
// client-left handling marks its player offline. New games their players have left for longer
// than they are kept are given up first (admission/new_games.h).
void ProbeClients(Game& game);
// Every occupied city with defence 50 or more pays its toll plus 5 gold per full 100 of
// defence to its occupier; online occupiers are told their count and sum ("iill"), and the
// news log gets one line for the whole collection.
void CollectTaxes(Game& game);
// Declares the final stage once more than 40 cities are occupied and at most 50 generals
// are still free. The flag is never cleared.
void CheckEndOfGame(Game& game);
// Keeps both logs under about 300 lines, at most 100 lines a run; the news log's first line
// (the server's description) always stays.
void TrimServerLogs(Game& game);

}  // namespace lc
