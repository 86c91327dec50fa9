// Task search: done and failed tasks, the hunt, the target cell and the escort's delivery.
#include "actions/task_search.h"
#include "world_actions_fixture.h"

namespace lc::testing {
namespace {

// Builds the held task from a blank clone with only its type, status, target cell and name set.
class TaskSearch : public WorldActions {
protected:
    void Hold(int type, int status, int x, int y, const char* name) {
        W().currentTask = W().blankEntity.Clone();
        W().currentTask.SetKindCode(type);
        W().currentTask.SetStatus(status);
        W().currentTask.SetMapX(x);
        W().currentTask.SetMapY(y);
        W().currentTask.SetName(name);
    }
};

TEST_F(TaskSearch, RefusalsNameWhatIsWrong) {
    struct Case {
        const char* name;
        int type, status, x, y;
        const char* text;
    };
    // The player stands at (1, 3). Done (1) and failed (-1) tasks are refused even at their
    // target. An escort one cell off, or bandits at (8, 2), are refused with the city and task
    // name.
    const Case cases[] = {
        {"Done", 4, 1, 1, 3, "你已经完成本次任务，还不快去请功领赏？"},
        {"FailedEvenAtTarget", 6, -1, 1, 3, "本次任务你未能完成，不要浪费时间了，还是快快请罪去吧，下次再接再厉。"},
        {"EscortOneCellShort", 5, 0, 1, 4, "你无法在成都执行任务运镖。"},
        {"BanditsElsewhere", 4, 0, 8, 2, "你无法在成都执行任务3名作乱的贼寇。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hold(c.type, c.status, c.x, c.y, c.type == 5 ? "运镖" : "3名作乱的贼寇");
        SearchForTask(*game, 1);
        EXPECT_EQ(TakeSounds(), Texts{"ban"});
        EXPECT_EQ(Display(), c.text);
        // A refusal never changes the task's status.
        EXPECT_EQ(W().currentTask.GetStatus(), c.status);
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(TaskSearch, HuntAsksAtThePlayersOwnCell) {
    Hold(7, 0, 8, 6, "狩猎");
    SearchForTask(*game, 1);
    // The hunt's request is expected whole; it does not follow the held cell (8, 6).
    EXPECT_EQ(Sent(), Texts{"ffPP     713"});
}

TEST_F(TaskSearch, EscortIsDeliveredAtItsDestination) {
    // Searching at the escort's target (1, 3) marks it done with status 1 and sends nothing.
    Hold(5, 0, 1, 3, "运镖");
    SearchForTask(*game, 1);
    EXPECT_EQ(TakeSounds(), Texts{"yunbiaook"});
    EXPECT_EQ(W().currentTask.GetStatus(), 1);
    EXPECT_EQ(Display(), "你成功地将货物运到了成都，真不愧是本朝最好的镖师，果然名不虚传！");
    EXPECT_TRUE(Sent().empty());

    // Handed in at the office, it pays.
    W().currentTask.SetPrice(280);
    W().profile.SetCommunityPrestige(30);
    OnMenuTasks(*game);
    Choose(5);
    EXPECT_EQ(Gold(), 780);
}

}  // namespace
}  // namespace lc::testing
