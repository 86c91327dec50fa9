// The machine's secrets from a server on loopback, in a settings.ini that the player keeps his
// own way: behind a link, read-only, or on a disk that is full, or that another copy of the
// program keeps to itself for a while. The file stays what the player made it, a secret that
// cannot be saved is still used in this run, and the player is told once why; one that waited
// for the other copy is saved once that copy is done, and never over a newer one of its own.
#include <sys/stat.h>

#include <cstdio>
#include <optional>

#include "app/on_menu_quit.h"
#include "client/machine_secret_store.h"
#include "connected_client.h"
#include "platform/ini_file.h"
#include "support/file_size_limit.h"
#include "support/other_copy.h"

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

// A client in a game on a server on loopback that gives it the machine's secret.
class SecretGiven : public ConnectedClient {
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

class KeptSettings : public SecretGiven, public ::testing::WithParamInterface<Case> {};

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

// The key of the secret that the server on port gives 张三.
std::string SecretKey(uint16_t port) {
    std::string key = "127.0.0.1:" + std::to_string(port) + "_";
    for (const unsigned char c : std::string("张三")) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", c);
        key += digits;
    }
    return key;
}

struct LockCase {
    const char* name;
    bool otherWritesTheKey;  // the other copy was given a newer secret for the same server and nickname
    bool freeOnlyAtQuit;     // else it lets go while the game goes on
};

class SecretsAndTheLock : public SecretGiven, public ::testing::WithParamInterface<LockCase> {};

TEST_P(SecretsAndTheLock, ASecretThatWaitedForAnotherCopyIsSavedOnceItIsDoneAndToldSo) {
    const LockCase& c = GetParam();
    const std::string before = "[settings]\r\nport=19821\r\n";
    const std::string ours = "0123456789abcdef", theirs = "fedcba9876543210";
    const auto settings = folder / "settings.ini";
    const std::string key = SecretKey(server.Port());
    W().localPlayer.serverAddress = "127.0.0.1";
    std::ofstream(settings, std::ios::binary) << before;
    ::chmod(settings.c_str(), 0600);
    OtherCopy other(settings);
    Give(ours);
    // Told why, and used meanwhile.
    EXPECT_TRUE(RunUntil([&] { return TimesSaid(kSecretNotSavedYet) > 0; }));
    EXPECT_EQ(KeptMachineSecret(*game, "127.0.0.1", "张三"), ours);
    EXPECT_EQ(ReadWholeFile(settings), before);
    if (c.otherWritesTheKey) other.Writes(before + "[machinesecrets]\r\n" + key + "=" + theirs + "\r\n");
    other.LetGo();
    if (!c.freeOnlyAtQuit) {
        // Nothing more comes from the server: it goes by itself.
        EXPECT_TRUE(RunUntil([&] { return !game->iniWriter.Unwritten(settings, "machinesecrets", key); }));
        EXPECT_EQ(IniRead(settings, "machinesecrets", key), c.otherWritesTheKey ? theirs : ours);
    }
    OnMenuQuit(*game);
    EXPECT_EQ(IniRead(settings, "machinesecrets", key), c.otherWritesTheKey ? theirs : ours);
    EXPECT_EQ(ReadWholeFile(settings).rfind(before, 0), 0u);
    EXPECT_EQ(KeptMachineSecret(*game, "127.0.0.1", "张三"), c.otherWritesTheKey ? theirs : ours);
    RunUntil([] { return false; }, 100);
    EXPECT_EQ(TimesSaid(kSecretNotSavedYet), 1) << Display();
    EXPECT_EQ(TimesSaid(kSecretNotSaved), 0) << Display();
}

INSTANTIATE_TEST_SUITE_P(Copies, SecretsAndTheLock,
                         ::testing::Values(LockCase{"DoneDuringTheGame", false, false}, LockCase{"DoneAsThePlayerQuits", false, true},
                                           LockCase{"GivenANewerSecretMeanwhile", true, false}),
                         [](const ::testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

// The server's address, written to config.ini as the server gives the player his index, waits
// for another copy's change to config.ini without holding the window, and goes once it is done.
TEST_F(SecretGiven, TheServerAddressWaitsForAnotherCopyOfTheProgramAndGoesOnceItIsDone) {
    const auto config = folder / "config.ini";
    std::ofstream(config, std::ios::binary) << "[huaxia]\r\nname=张三\r\n";
    W().localPlayer.serverAddress = "127.0.0.1";
    OtherCopy other(config);
    game->loginStep = LoginStep::Identification;
    server.Send(IndexAssigned{7});
    EXPECT_EQ(Sent(), "gg张三");
    // Past the other copy's time: the address waits for it.
    RunUntil([] { return false; }, 2 * static_cast<int>(kIniLockWait.count()) + 500);
    EXPECT_EQ(IniRead(config, "huaxia", "server"), "");
    other.LetGo();
    EXPECT_TRUE(RunUntil([&] { return IniRead(config, "huaxia", "server") == "127.0.0.1"; }));
    EXPECT_EQ(IniRead(config, "huaxia", "name"), "张三");
}

}  // namespace
}  // namespace lc::testing
