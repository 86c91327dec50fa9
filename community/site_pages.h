#pragma once
// Pages of the community site: the base address of the setting communitySiteAddress + "/" + a path.
#include <string>
#include <string_view>

namespace lc {

struct Game;
struct Settings;

// The page's address; empty when no site is set.
std::string SitePageAddress(const Settings& settings, std::string_view path);
// Fetches a page of the site (the member cookie goes along when asked); empty on any failure.
std::string FetchSitePage(const Game& game, std::string_view path, bool asMember = false);
// Opens an address in the player's browser; an empty address opens nothing.
void OpenAddress(Game& game, const std::string& address);

}  // namespace lc
