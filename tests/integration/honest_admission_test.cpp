// Honest players against the server's admission, with the limits a host gets by default, over
// real loopback TCP. None of them is turned away.
#include <gtest/gtest.h>

#include "strangers.h"

namespace lc {
namespace {

using testing::MachineOf;
using testing::RawPeer;
using testing::RunUntil;

class HonestAdmission : public testing::Strangers {
protected:
    int IndexOf(const std::string& nickname) {
        return With([&](World& w) {
            for (int k = 1; k <= w.playerTable.Count(); ++k)
                if (w.playerTable[k].nickname == nickname && !w.playerTable[k].clientAddress.empty()) return k;
            return 0;
        });
    }
};

// His line dropped without a word and the server still holds his connection: he logs in again,
// on his own machine without a password, then elsewhere with one, again and again. Each login
// takes over from the connection before it, and none counts as a failure.
TEST_F(HonestAdmission, AResumeWhileTheOldConnectionLingersTakesItsPlace) {
    std::vector<std::unique_ptr<RawPeer>> lines;
    lines.push_back(Connect(MachineOf(7, 4)));
    const int first = NewGame(*lines.back(), "甲");
    ASSERT_NE(first, 0);
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        lines.push_back(Connect(MachineOf(7, 4)));
        EXPECT_EQ(MessageKey(Resume(*lines.back(), "DISK-甲", "甲", "")), "iiff");
        EXPECT_TRUE(RunUntil([&] { return lines[lines.size() - 2]->Ended(); }));
    }
    const int index = IndexOf("甲");
    lines.back()->Send(WriteMessage(SetPasswordReport{index, "secret1"}));
    EXPECT_EQ(lines.back()->Next(), "cc密码设置成功！");
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        lines.push_back(Connect(MachineOf(7, 5)));
        EXPECT_EQ(MessageKey(Resume(*lines.back(), "DISK-ELSEWHERE", "甲", "secret1")), "iiff");
        EXPECT_TRUE(RunUntil([&] { return lines[lines.size() - 2]->Ended(); }));
    }
    EXPECT_EQ(With([](World& w) { return w.serverState.loginFailures.KeyCount(); }), 0u);
    EXPECT_EQ(lines.back()->Sync(), "aa出错！");
    EXPECT_EQ(Record(IndexOf("甲")).generalCount, 1);
}

}  // namespace
}  // namespace lc
