#include "client/start_periodic_jobs.h"

#include "core/game.h"
#include "server/beasts.h"
#include "server/desertion.h"
#include "server/periodic_jobs.h"

namespace lc {

// One thread per due job; a save runs on the save thread, which quit and close wait for.
void StartPeriodicJobs(Game& game, const std::vector<PeriodicJob>& jobs) {
    for (PeriodicJob job : jobs) {
        switch (job) {
            case PeriodicJob::SaveGameBackup: StartSaveThread(game, SaveGameBackup); break;
            case PeriodicJob::SaveGameRegular: StartSaveThread(game, SaveGameRegular); break;
            case PeriodicJob::ProbeClients: StartJobThread(game, ProbeClients); break;
            case PeriodicJob::CollectTaxes: StartJobThread(game, CollectTaxes); break;
            case PeriodicJob::ProcessDesertions: StartJobThread(game, ProcessDesertions); break;
            case PeriodicJob::UpdateBeasts: StartJobThread(game, UpdateBeasts); break;
            case PeriodicJob::CheckEndOfGame: StartJobThread(game, CheckEndOfGame); break;
            case PeriodicJob::TrimServerLogs: StartJobThread(game, TrimServerLogs); break;
        }
    }
}

}  // namespace lc
