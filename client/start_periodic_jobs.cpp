#include "client/start_periodic_jobs.h"

#include "core/game.h"

namespace lc {

// The server's job threads start here, one per due job, as the server builds them.
void StartPeriodicJobs(Game& game, const std::vector<PeriodicJob>& jobs) {}

}  // namespace lc
