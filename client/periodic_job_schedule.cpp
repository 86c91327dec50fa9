#include "client/periodic_job_schedule.h"

namespace lc {
namespace {

bool Every(int gameClock, int period) { return gameClock % period == 0; }

}  // namespace

std::vector<PeriodicJob> DuePeriodicJobs(const JobClock& c) {
    const int t = c.gameClock;
    const bool players = c.players >= 1;
    const bool daytime = c.now.hour >= 8;
    std::vector<PeriodicJob> due;
    // Every third save goes to the backup file.
    if (Every(t, 60) && players) due.push_back(Every(t, 180) ? PeriodicJob::SaveGameBackup : PeriodicJob::SaveGameRegular);
    if (Every(t, 30) && players) due.push_back(PeriodicJob::ProbeClients);
    if (daytime && t >= 1 && Every(t, 600) && players) due.push_back(PeriodicJob::CollectTaxes);
    if (t >= 1 && Every(t, 1200) && players && !c.finalStage) due.push_back(PeriodicJob::ProcessDesertions);
    if (c.now.minute % 5 == 0 && c.now.second == 0) due.push_back(PeriodicJob::UpdateBeasts);
    if (!c.finalStage && t >= 86400 && Every(t, 600)) due.push_back(PeriodicJob::CheckEndOfGame);
    if (t >= 1 && Every(t, 300) && c.hasNews) due.push_back(PeriodicJob::TrimServerLogs);
    return due;
}

}  // namespace lc
