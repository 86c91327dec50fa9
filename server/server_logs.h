#pragma once
// The server's news and chat logs. Writers append at the end; however fast they come, each log
// stays within kMaxLogLines lines of at most kMaxLogLineBytes bytes, the oldest lines going
// first (the news log's first line, the server's description, always stays). The periodic trim
// keeps them much shorter in ordinary play.
#include <string>

#include "core/world.h"

namespace lc {

inline constexpr int kMaxLogLines = 1000;
inline constexpr int kMaxLogLineBytes = 512;

void AppendNews(WorldState& world, std::string line);
void AppendChat(WorldState& world, std::string line);

// Removes count lines of the log starting at line first, in one pass.
void RemoveLogLines(Array1<std::string>& log, int first, int count);

}  // namespace lc
