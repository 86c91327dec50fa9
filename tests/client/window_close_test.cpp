// The main window's close query on a client and on a server instance.
#include "client/window_close.h"
#include "connected_client.h"
#include "platform/ini_file.h"
#include "server/server_snapshot.h"

namespace lc::testing {
namespace {

class WindowClose : public ConnectedClient {
protected:
    void SetUp() override {
        ConnectedClient::SetUp();
        headless->timer.SetPeriod(1000);
        snapshot = SnapshotFile(*game);
        ASSERT_TRUE(WriteFileAtomically(snapshot, "old records"));
    }
    bool Close() {
        return OnWindowCanClose(*game, [this](Game&) { ++configWrites; });
    }
    void BecomeServer() { W().serverState.hostName = "主机"; }
    void BecomeServerWithAPlayer() {
        BecomeServer();
        PlayerRecord player = W().playerTemplate;
        player.nickname = "甲乙";
        W().playerTable.Clear();
        W().playerTable.Append(player);
    }
    // serverlog.ini can be neither replaced nor rewritten: its folder takes no new file (a
    // folder stands where the new file would be written, for a test run by root) and is read-only.
    void BlockSnapshot() {
        std::filesystem::create_directories(Blocker() / "inside");
        std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    }
    void UnblockSnapshot() {
        std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
        std::filesystem::remove_all(Blocker());
    }
    std::filesystem::path Blocker() const { return std::filesystem::path(snapshot) += ".tmp"; }

    std::filesystem::path snapshot;
    int configWrites = 0;
};

TEST_F(WindowClose, AGeneralInTheFieldKeepsTheWindowWithoutAnyBox) {
    W().localPlayer.state = 1;
    W().ownFighter.SetName("甲");
    EXPECT_FALSE(Close());
    EXPECT_EQ(Sounds(), std::vector<std::string>{"warn"});
    EXPECT_TRUE(Dialogs().History().empty());
    EXPECT_EQ(configWrites, 0);
}

TEST_F(WindowClose, ADuelWithoutAGeneralOutClosesAfterTheConfirmation) {
    W().localPlayer.state = 1;
    Dialogs().QueueButton(DialogButton::Ok);
    EXPECT_TRUE(Close());
    ASSERT_EQ(Dialogs().History().size(), 1u);
    EXPECT_EQ(Dialogs().History()[0].text, "确定要退出游戏吗？");
    EXPECT_EQ(Dialogs().History()[0].caption, "是否退出");
    EXPECT_EQ(configWrites, 1);
    EXPECT_EQ(ReadWholeFile(snapshot), "old records");
}

TEST_F(WindowClose, CancelledConfirmationWritesNothing) {
    BecomeServer();
    Dialogs().QueueButton(DialogButton::Cancel);
    EXPECT_FALSE(Close());
    EXPECT_EQ(configWrites, 0);
    EXPECT_EQ(Dialogs().History().size(), 1u);
}

TEST_F(WindowClose, TheServersThreeAnswers) {
    struct Case {
        DialogButton answer;
        bool closes, timerRuns;
        std::string snapshotAfter;  // "saved": a fresh snapshot
    } cases[] = {
        {DialogButton::Cancel, false, true, "old records"},
        {DialogButton::Yes, true, false, ""},
        {DialogButton::No, true, false, "saved"},
    };
    BecomeServer();
    W().playerTable.Clear();
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFileAtomically(snapshot, "old records"));
        headless->timer.SetPeriod(1000);
        configWrites = 0;
        Dialogs().QueueButton(DialogButton::Ok);
        Dialogs().QueueButton(c.answer);
        EXPECT_EQ(Close(), c.closes);
        EXPECT_EQ(configWrites, 1);  // written before the server's question, whatever the answer
        EXPECT_EQ(headless->timer.Running(), c.timerRuns);
        const auto& box = Dialogs().History().back();
        EXPECT_EQ(box.caption, "确定销毁服务器");
        EXPECT_EQ(box.defaultButton, DialogButton::No);  // Enter keeps the records
        if (c.snapshotAfter == "saved")
            EXPECT_EQ(ReadProtectedIniValue(snapshot, headless->platform.settings.snapshotPassword, kSnapshotSection,
                                            "player", "none"),
                      "0");
        else
            EXPECT_EQ(ReadWholeFile(snapshot), c.snapshotAfter);
    }
}

// Keeping the records with a snapshot that cannot be written (serverlog.ini is a folder):
// the host is asked, as at quit, and may stay; once the file can be written, the same close
// saves the real protected snapshot, players and all.
TEST_F(WindowClose, KeepingTheRecordsWhereTheSnapshotCannotBeWrittenAsksFirst) {
    BecomeServerWithAPlayer();
    headless->platform.settings.snapshotPassword = "Q7w2Er9T";
    std::filesystem::remove(snapshot);
    std::filesystem::create_directory(snapshot);

    Dialogs().QueueButton(DialogButton::Ok);
    Dialogs().QueueButton(DialogButton::No);  // keep the records: the default
    Dialogs().QueueButton(DialogButton::No);  // do not leave without the save
    EXPECT_FALSE(Close());
    const auto& asked = Dialogs().History().back();
    EXPECT_EQ(asked.kind, ScriptedDialogs::Kind::YesNo);
    EXPECT_EQ(asked.caption, "存档失败");
    EXPECT_NE(asked.text.find("serverlog.ini"), std::string::npos);
    EXPECT_TRUE(headless->timer.Running());  // the server runs on

    std::filesystem::remove(snapshot);
    Dialogs().QueueButton(DialogButton::Ok);
    Dialogs().QueueButton(DialogButton::No);
    EXPECT_TRUE(Close());
    EXPECT_FALSE(headless->timer.Running());
    std::string text;
    ASSERT_EQ(ReadProtectedText(snapshot, "Q7w2Er9T", text), ProtectedFileStatus::Ok);
    EXPECT_NE(text.find("甲乙"), std::string::npos);

    // Leaving all the same is the host's choice.
    std::filesystem::remove(snapshot);
    std::filesystem::create_directory(snapshot);
    Dialogs().QueueButton(DialogButton::Ok);
    Dialogs().QueueButton(DialogButton::No);
    Dialogs().QueueButton(DialogButton::Yes);
    EXPECT_TRUE(Close());
}

// The question after a failed save, and after a failed emptying, is answered with Enter: the
// default keeps the window and the server, so that nothing is lost on a key pressed in haste.
TEST_F(WindowClose, EnterOnAFailedSaveOrEmptyingKeepsTheServer) {
    BecomeServerWithAPlayer();
    for (const DialogButton keepOrDestroy : {DialogButton::No, DialogButton::Yes}) {
        SCOPED_TRACE(keepOrDestroy == DialogButton::No ? "keep" : "destroy");
        BlockSnapshot();
        Dialogs().QueueButton(DialogButton::Ok);
        Dialogs().QueueButton(keepOrDestroy);
        Dialogs().QueueEnter();
        EXPECT_FALSE(Close());
        const auto& asked = Dialogs().History().back();
        EXPECT_EQ(asked.kind, ScriptedDialogs::Kind::YesNo);
        EXPECT_EQ(asked.defaultButton, DialogButton::No);
        EXPECT_TRUE(headless->timer.Running());
        UnblockSnapshot();
    }
}

// Destroying the records where serverlog.ini cannot be emptied (its folder cannot be written):
// the host is told that the next server would bring them back, and asked; staying keeps all as
// it was, leaving all the same is his choice.
TEST_F(WindowClose, DestroyingTheRecordsWhereTheSnapshotCannotBeEmptiedAsksFirst) {
    BecomeServer();
    BlockSnapshot();
    Dialogs().QueueButton(DialogButton::Ok);
    Dialogs().QueueButton(DialogButton::Yes);  // destroy the records
    Dialogs().QueueButton(DialogButton::No);   // stay
    EXPECT_FALSE(Close());
    const auto& asked = Dialogs().History().back();
    EXPECT_EQ(asked.kind, ScriptedDialogs::Kind::YesNo);
    EXPECT_EQ(asked.caption, "销毁失败");
    EXPECT_EQ(asked.text, "服务器存档serverlog.ini无法清空，其中的玩家记录仍在，下次在本机建立服务器时会恢复这些记录。\r\n"
                          "仍然要退出吗？");
    EXPECT_TRUE(headless->timer.Running());
    EXPECT_EQ(ReadWholeFile(snapshot), "old records");

    Dialogs().QueueButton(DialogButton::Ok);
    Dialogs().QueueButton(DialogButton::Yes);
    Dialogs().QueueButton(DialogButton::Yes);  // leave all the same
    EXPECT_TRUE(Close());
    EXPECT_FALSE(headless->timer.Running());
    UnblockSnapshot();
}

}  // namespace
}  // namespace lc::testing
