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

}  // namespace
}  // namespace lc::testing
