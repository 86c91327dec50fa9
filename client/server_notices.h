#pragma once
#include <string_view>

namespace lc {

struct Game;

// ChallengeBlocked "ddcc": the challenged player is fighting, shows his truce sign, or is gone.
void ShowChallengeBlocked(Game& game, std::string_view text);

// WatchRequestNotice "dddd": the last ten lines of the battle log go to the watcher.
void SendBattleLogToWatcher(Game& game, std::string_view text);

}  // namespace lc
