#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace lc {

struct Game;

struct RecommendedServer {
    int zone = 0;  // 1-99
    std::string address;
};

// The servers of the site's post, by zone 01 to 99; at most 26 zone markers are taken, and a
// zone whose address is empty after removing its spaces counts toward them but lists nothing.
// So does a zone whose address is no server address (see IsServerAddress).
std::vector<RecommendedServer> ParseRecommendedServers(std::string_view page);

// A host name (letters, digits and hyphens in dot-separated labels) or an IPv4 address, with
// an optional ":port" of 1 to 65535, 253 bytes of host at most.
bool IsServerAddress(std::string_view address);

// "从推荐服务器IP进入新游戏或继续游戏(&I)": empties the selection list and loads the site's
// post; its servers are listed when it arrives ("busy" while it is still loading).
void OnMenuRecommendedServers(Game& game);
// Lists the servers of the post in the selection list, unless the player has gone on to
// another list meanwhile.
void ListRecommendedServers(Game& game, std::string_view page);

}  // namespace lc
