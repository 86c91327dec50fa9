#include "platform/settings.h"

#include <unistd.h>

#include "platform/ini_file.h"
#include "platform/text.h"

namespace lc {
namespace {

constexpr const char* kSection = "settings";

struct TextSetting {
    const char* key;
    std::string Settings::*field;
    const char* defaultValue;
};

// The one place of the defaults.
const TextSetting kTextSettings[] = {
    {"communitySiteAddress", &Settings::communitySiteBaseAddress, ""},
    {"webShopAddress", &Settings::webShopAddress, ""},
    {"addressPage", &Settings::addressPage, ""},
    {"ipLookupSite", &Settings::ipLookupSite, ""},
    {"snapshotPassword", &Settings::snapshotPassword, ""},
    {"testAccessCode", &Settings::testAccessCode, ""},
    {"memberCookie", &Settings::memberCookie, ""},
    // The about box puts the labels "作者：" and "版权所有：" before these.
    {"author", &Settings::author, "列城烽烟开发组"},
    {"rightsNotice", &Settings::rightsNotice, "2026-2027 列城烽烟开发组"},
};

}  // namespace

Settings LoadSettings(const std::filesystem::path& file) {
    Settings settings;
    for (const TextSetting& s : kTextSettings) settings.*s.field = IniRead(file, kSection, s.key, s.defaultValue);
    // An INI value is one line, so the contact text is kept as four keys (each a label and a
    // number, "玩家群：12345"), joined here; an unset one is left out.
    for (int i = 0; i < 4; ++i) {
        const std::string line = IniRead(file, kSection, "contact" + std::to_string(i + 1), "");
        if (line.empty()) continue;
        settings.contact += (settings.contact.empty() ? "" : "\r\n") + line;
    }
    for (int i = 0; i < 4; ++i)
        settings.contactLinks[i] = IniRead(file, kSection, "contactLink" + std::to_string(i + 1), "");
    std::optional<int> port = ParseNumber(IniRead(file, kSection, "port", "19820"));
    settings.port = port && *port > 0 && *port < 65536 ? *port : 19820;
    // A count of at least one; anything else keeps the default.
    const auto count = [&](const char* key, int& value) {
        const std::optional<int> read = ParseNumber(IniRead(file, kSection, key, ""));
        if (read && *read >= 1) value = *read;
    };
    count("newGamesPerHour", settings.newGamesPerHour);
    count("maxConnections", settings.maxConnections);
    count("maxConnectionsPerAddress", settings.maxConnectionsPerAddress);
    return settings;
}

bool SaveSetting(const std::filesystem::path& file, const std::string& key, const std::string& value) {
    // It holds the snapshot's password.
    return IniWrite(file, kSection, key, value, 0600);
}

std::filesystem::path ProgramFolder() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path();
    return self.parent_path();
}

}  // namespace lc
