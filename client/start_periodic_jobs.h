#pragma once
#include <vector>

#include "client/periodic_job_schedule.h"

namespace lc {

struct Game;

// Starts each due job of a server on a thread of its own, in the given order; the save jobs'
// thread becomes the world's saveThread. Called by the game timer without the world lock.
void StartPeriodicJobs(Game& game, const std::vector<PeriodicJob>& jobs);

}  // namespace lc
