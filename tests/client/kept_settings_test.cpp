// The machine's secrets from a server on loopback, in a settings.ini that the player keeps his
// own way: behind a link, read-only, or on a disk that is full. The file stays what the player
// made it, and a secret that cannot be saved is still used in this run, the player told once.
#include <sys/stat.h>

#include <optional>

#include "client/machine_secret_store.h"
#include "connected_client.h"
#include "platform/ini_file.h"
#include "support/file_size_limit.h"

namespace lc::testing {
namespace {

struct Case {
    const char* name;
    const char* link;  // settings.ini is a link with this text to kept/settings.ini ("": its
                       // absolute path); none: settings.ini is the file itself
    mode_t mode;
    bool diskFull;
    bool saved;
};

const Case kCases[] = {
    {"RelativeLink", "kept/settings.ini", 0600, false, true},
    {"AbsoluteLink", "", 0600, false, true},
    {"ReadOnly", nullptr, 0444, false, false},
    {"ReadOnlyBehindALink", "kept/settings.ini", 0444, false, false},
    {"DiskFull", nullptr, 0600, true, false},
    {"DiskFullBehindALink", "", 0600, true, false},
};

class KeptSettings : public ConnectedClient, public ::testing::WithParamInterface<Case> {
protected:
    // The server gives the secret with a game; the client has dealt with it when it answers the
    // watcher.
    void Give(const std::string& secret) {
        game->loginStep = LoginStep::SecretDue;
        server.Send(MachineSecret{secret});
        server.SendText("dddd    12");
        EXPECT_EQ(Sent(), "kk     7    12dd");
    }
    int TimesSaid(const std::string& text) {
        const std::string box = Display();
        int times = 0;
        for (size_t at = box.find(text); at != std::string::npos; at = box.find(text, at + text.size())) ++times;
        return times;
    }
};

std::filesystem::perms Mode(const std::filesystem::path& file) {
    return std::filesystem::status(file).permissions() & std::filesystem::perms::all;
}

TEST_P(KeptSettings, TheFileStaysAsThePlayerMadeItAndASecretNotSavedIsUsedAndToldOnce) {
    const Case& c = GetParam();
    const std::string before = "[settings]\r\nport=19821\r\ncommunitySiteAddress=http://site.example\r\n";
    const std::string first = "0123456789abcdef", second = "fedcba9876543210";
    W().localPlayer.serverAddress = "127.0.0.1";
    std::filesystem::create_directory(folder / "kept");
    const auto target = c.link ? folder / "kept" / "settings.ini" : folder / "settings.ini";
    std::ofstream(target, std::ios::binary) << before;
    ::chmod(target.c_str(), c.mode);
    const std::filesystem::path linkText = c.link && *c.link ? std::filesystem::path(c.link) : target;
    if (c.link) std::filesystem::create_symlink(linkText, folder / "settings.ini");
    {
        std::optional<FileSizeLimit> full;
        if (c.diskFull) {
            ASSERT_TRUE(full.emplace().Set());
        }
        Give(first);
        game->iniWriter.Flush();
        Give(second);
        game->iniWriter.Flush();
    }
    // Used in this run, whatever became of the file.
    EXPECT_EQ(KeptMachineSecret(*game, "127.0.0.1", "张三"), second);

    const std::string text = ReadWholeFile(target);
    if (c.saved) {
        EXPECT_NE(text.find("=" + second + "\r\n"), std::string::npos) << text;
        EXPECT_EQ(text.find(first), std::string::npos) << text;
        EXPECT_EQ(text.rfind(before, 0), 0u) << text;
    } else {
        EXPECT_EQ(text, before);
    }
    EXPECT_EQ(Mode(target), static_cast<std::filesystem::perms>(c.mode));
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(target)));
    if (c.link) {
        ASSERT_TRUE(std::filesystem::is_symlink(folder / "settings.ini"));
        EXPECT_EQ(std::filesystem::read_symlink(folder / "settings.ini"), linkText);
    }
    // Two secrets that could not be saved: the player hears it once, below what the box held.
    if (!c.saved) {
        EXPECT_TRUE(RunUntil([&] { return TimesSaid(kSecretNotSaved) > 0; }));
    }
    RunUntil([] { return false; }, 100);
    EXPECT_EQ(TimesSaid(kSecretNotSaved), c.saved ? 0 : 1) << Display();
    ::chmod(target.c_str(), 0600);
}

INSTANTIATE_TEST_SUITE_P(Files, KeptSettings, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lc::testing
