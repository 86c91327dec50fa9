#pragma once
// Values that a server host or player may change without rebuilding: settings.ini beside the
// program, section "settings". Every default lives in settings.cpp's table; a secret has none.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ini_file.h"

namespace lc {

struct Settings {
    std::string communitySiteBaseAddress;  // scheme and host, no trailing "/"; empty: no site
    std::string webShopAddress;
    std::string addressPage;   // a page that shows the caller's address between apostrophes
    std::string ipLookupSite;  // opened for the host to look the address up by hand
    std::string snapshotPassword;  // the server snapshot's password: no built-in value
    std::string testAccessCode;    // the hidden test command's code: no built-in value
    std::string memberCookie;      // the community member's session cookie, if any
    std::string author;
    std::string rightsNotice;
    std::string contact;  // four lines joined by CR LF
    std::array<std::string, 4> contactLinks;
    int port = 19820;
    // New games a server takes from one network (address) within an hour, counted as their
    // first contacts arrive; players of one household, club or school share an address, and a whole
    // server's players may join from behind one router.
    int newGamesPerHour = 44;
    // Open connections a server holds in all, and from one address (an IPv6 /64 counts as one):
    // every player of a full server from one router, each with a connection to spare.
    int maxConnections = 176;
    int maxConnectionsPerAddress = 88;
    // What the file held that could not be used, each a sentence for the player (which setting,
    // and what is used instead), said once as the program starts.
    std::vector<std::string> notices;
};

// Reads every setting (GBK values); a missing file or key gives the default, and so does a
// file, a line or a number that does not read, which notices then tell of.
Settings LoadSettings(const std::filesystem::path& file);
// Stores one setting by its key in settings.ini; false when the file cannot be written.
bool SaveSetting(const std::filesystem::path& file, const std::string& key, const std::string& value);
// Stores a setting that is made once: only while the file has none under that key (Overtaken
// when another copy of the program stored one first).
IniWriteResult SaveNewSetting(const std::filesystem::path& file, const std::string& key, const std::string& value);

// The folder of the running program (where config.ini, settings.ini, sounds/ and music/ lie).
std::filesystem::path ProgramFolder();

}  // namespace lc
