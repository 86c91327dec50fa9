#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace lc {

struct Game;

struct MemberProfile {
    std::string name;
    int coins = 0;
    int prestige = 0;
};

// The member's name, coins and prestige from the site's profile page; nullopt when the page
// is no profile page. A missing or unreadable number reads 0, and so does a negative one.
std::optional<MemberProfile> ParseMemberProfile(std::string_view page);

// "获取声弈币和威望(&R)": takes the logged-in member's coins and prestige into the game once a
// run, with the bonuses that prestige brings (chat, score, a shorter stay, the lords' prestige).
void OnMenuClaimSiteRewards(Game& game);

}  // namespace lc
