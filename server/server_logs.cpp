#include "server/server_logs.h"

#include <algorithm>

#include "platform/text.h"

namespace lc {
namespace {

// Past the ceiling a whole block goes at once, so a flood costs one pass per block of lines.
constexpr int kOverflowBlock = 100;

void Append(Array1<std::string>& log, std::string line, int keptHead) {
    if (line.size() > static_cast<size_t>(kMaxLogLineBytes)) line = GbkCut(line, kMaxLogLineBytes);
    log.Append(std::move(line));
    if (log.Count() > kMaxLogLines)
        RemoveLogLines(log, keptHead + 1, std::min(kOverflowBlock, log.Count() - keptHead));
}

}  // namespace

// A news line may carry a client's text: a TAB, line break or other control character would
// break the pages that every player reads, so none is kept.
void AppendNews(WorldState& world, std::string line) {
    std::erase_if(line, IsControlByte);
    Append(world.serverState.newsLog, std::move(line), 1);
}

void AppendChat(WorldState& world, std::string line) { Append(world.serverState.chatLog, std::move(line), 0); }

void RemoveLogLines(Array1<std::string>& log, int first, int count) {
    Array1<std::string> kept;
    for (int i = 1; i <= log.Count(); ++i)
        if (i < first || i >= first + count) kept.Append(std::move(log[i]));
    log = std::move(kept);
}

}  // namespace lc
