#include "platform/settings.h"

#include <unistd.h>

#include <climits>
#include <optional>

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

// A count or a port: a whole number from least to most; what it is, in the player's words.
struct NumberSetting {
    const char* key;
    int Settings::*field;
    int least;
    int most;
    const char* what;
};

const NumberSetting kNumberSettings[] = {
    {"port", &Settings::port, 1, 65535, "端口"},
    {"newGamesPerHour", &Settings::newGamesPerHour, 1, INT_MAX, "一小时内从同一个地址开始的新游戏数"},
    {"maxConnections", &Settings::maxConnections, 1, INT_MAX, "服务器同时保持的连线总数"},
    {"maxConnectionsPerAddress", &Settings::maxConnectionsPerAddress, 1, INT_MAX, "来自同一个地址的连线数"},
};

// A file that is there but says nothing this program can use: everything keeps its default,
// and the player is told what that means for the port.
std::string AllDefaults(const char* why) {
    return std::string("程序目录下的settings.ini") + why + "，本次全部使用默认设置，端口为" + Dec(Settings{}.port) + "。";
}

}  // namespace

Settings LoadSettings(const std::filesystem::path& file) {
    Settings settings;
    const std::optional<std::string> text = ReadExistingFile(file);
    if (!text) {
        settings.notices.push_back(AllDefaults("读不出来"));
        return settings;
    }
    // Keys outside every section are read by nobody: a file without one is no settings file.
    const IniShape shape = ShapeOfIni(*text);
    if (shape.sections == 0 && (shape.keys > 0 || !shape.strayLines.empty())) {
        settings.notices.push_back(AllDefaults("看不懂"));
        return settings;
    }
    if (!shape.strayLines.empty())
        settings.notices.push_back("程序目录下settings.ini的第" + Dec(shape.strayLines.front()) + "行" +
                                   (shape.strayLines.size() > 1 ? "等" + Dec(static_cast<long long>(shape.strayLines.size())) + "行" : "") +
                                   "看不懂，已略过。");
    const auto read = [&](const std::string& key, std::string_view defaultValue) {
        return IniValue(*text, kSection, key, defaultValue);
    };
    for (const TextSetting& s : kTextSettings) settings.*s.field = read(s.key, s.defaultValue);
    // An INI value is one line, so the contact text is kept as four keys (each a label and a
    // number, "玩家群：12345"), joined here; an unset one is left out.
    for (int i = 0; i < 4; ++i) {
        const std::string line = read("contact" + std::to_string(i + 1), "");
        if (line.empty()) continue;
        settings.contact += (settings.contact.empty() ? "" : "\r\n") + line;
    }
    for (int i = 0; i < 4; ++i) settings.contactLinks[i] = read("contactLink" + std::to_string(i + 1), "");
    // A number that does not read keeps its default, and the player hears which one.
    for (const NumberSetting& n : kNumberSettings) {
        const std::string value = read(n.key, "");
        if (value.empty()) continue;
        const std::optional<int> number = ParseNumber(value);
        if (number && *number >= n.least && *number <= n.most) {
            settings.*n.field = *number;
            continue;
        }
        const std::string range = n.most == INT_MAX ? Dec(n.least) + "或更大的整数" : Dec(n.least) + "到" + Dec(n.most) + "之间的整数";
        settings.notices.push_back(std::string("程序目录下settings.ini中的") + n.key + "（" + n.what + "）看不懂，应该是" +
                                   range + "，本次使用" + Dec(settings.*n.field) + "。");
    }
    return settings;
}

bool SaveSetting(const std::filesystem::path& file, const std::string& key, const std::string& value) {
    // It holds the snapshot's password.
    return IniWrite(file, kSection, key, value, 0600);
}

IniWriteResult SaveNewSetting(const std::filesystem::path& file, const std::string& key, const std::string& value) {
    static const std::string none;
    return IniSet(file, kSection, key, value, 0600, &none);
}

std::filesystem::path ProgramFolder() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path();
    return self.parent_path();
}

}  // namespace lc
