#pragma once
// When a server runs its periodic jobs, counted in game-clock ticks and by the wall clock.
#include <vector>

#include "platform/clock.h"

namespace lc {

enum class PeriodicJob {
    SaveGameBackup,    // serverlog.bak
    SaveGameRegular,   // serverlog.ini
    ProbeClients,
    CollectTaxes,
    ProcessDesertions,
    UpdateBeasts,
    CheckEndOfGame,
    TrimServerLogs,
};

struct JobClock {
    int gameClock = 0;     // after this tick's rise
    int players = 0;       // records of the player table, named or not
    bool finalStage = false;
    bool hasNews = false;  // the news log holds a line
    WallTime now;
};

// The jobs due at this tick, in the order they are started.
std::vector<PeriodicJob> DuePeriodicJobs(const JobClock& clock);

}  // namespace lc
