#include "actions/task_office.h"

#include <cstdlib>
#include <vector>

#include "actions/action_feedback.h"
#include "actions/scrap_shops.h"
#include "audio/sound_effects.h"
#include "shell/army_power.h"
#include "shell/cell_name.h"
#include "shell/connection_failure.h"
#include "shell/fight_state.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "data/bandit_levels.h"
#include "platform/random.h"
#include "platform/text.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

struct Offer {
    const char* text;
    int prestige;  // community prestige needed
    int fee;       // gold; the hunt's is charged by the server
};

// Row r of the office is kOffers[r - 1].
constexpr Offer kOffers[] = {
    {"1. 铁匠铺（10点声弈威望）", 10, 0},
    {"2. 成衣铺（20点声弈威望）", 20, 0},
    {"3. 古玩铺（50点声弈威望）", 50, 0},
    {"4. 县衙（10点声弈威望，20黄金）", 10, 20},
    {"5. 镖局（30点声弈威望，30黄金）", 30, 30},
    {"6. 府衙（60点声弈威望，50黄金）", 60, 50},
    {"7. 狩猎区（80点声弈威望，60黄金）", 80, 60},
};
constexpr int kOfferCount = 7;
constexpr int kFirstTaskRow = 4;

constexpr int kSuppressedBandits = 3;

std::string KindName(const World& world, int kind) {
    return world.banditKindTable.Contains(kind) ? world.banditKindTable[kind].GetName() : std::string();
}

int Distance(const GameProfile& profile, int x, int y) {
    return std::abs(x - profile.GetMapX()) + std::abs(y - profile.GetMapY());
}

// A target at least minimum + 1 steps from the player.
void DrawFarTarget(const GameProfile& profile, int minimum, Random15& random, int& x, int& y) {
    do {
        x = random.Range(1, 8);
        y = random.Range(1, 6);
    } while (Distance(profile, x, y) <= minimum);
}

TaskOffer BanditTask(const World& world, int topLevel, Random15& random) {
    TaskOffer offer;
    GameEntity& task = offer.task;
    std::string bandits;
    for (int i = 0; i < kSuppressedBandits; ++i) {
        const int kind = random.Range(1, 10);
        const int level = DrawSuppressionBanditLevel(topLevel, random);
        task.InsertSkill(kind);
        task.InsertWeapon(level);
        bandits += Dec(level) + "级" + KindName(world, kind) + "，";
        task.SetPrice(task.GetPrice() + 15 * level);
        task.SetScore(task.GetScore() + 5 * level);
    }
    task.SetName("3名作乱的贼寇");
    const int x = random.Range(1, 8);
    const int y = random.Range(1, 6);
    task.SetMapX(x);
    task.SetMapY(y);
    task.SetDescription("剿除" + CellNameAt(world, x, y) + "作乱的" + bandits);
    task.SetSoundName("police");
    task.SetKindCode(kBanditTask);
    offer.lowTollSteps = "13";
    offer.text = "你本次的任务是" + task.GetDescription() +
                 "！\r\n没有完成任务就不用回来了！\r\n为协助办案，十二步内，每座城主只得收你1两黄金的过路费！";
    return offer;
}

TaskOffer EscortTask(const World& world, int topLevel, Random15& random) {
    TaskOffer offer;
    GameEntity& task = offer.task;
    int x = 0, y = 0;
    DrawFarTarget(world.profile, topLevel + 1, random, x, y);
    const int d = Distance(world.profile, x, y);
    task.InsertSkill(-1);
    task.SetKindCode(kEscortTask);
    task.SetPrice(40 * d);
    task.SetScore(20 * d);
    task.SetName("运镖");
    task.SetMapX(x);
    task.SetMapY(y);
    const int goodsId = random.Range(1, 10);
    const std::string goods = world.itemTable.Contains(goodsId) ? world.itemTable[goodsId].GetName() : std::string();
    const std::string city = CellNameAt(world, x, y);
    task.SetDescription("将一批" + goods + "运送到" + city + "去！");
    task.SetSoundName("preserve");
    offer.lowTollSteps = "13";
    offer.text = "这次标局要你" + task.GetDescription() + "一路上危机四伏，你可要千万小心了！\r\n记得一定要在" + city +
                 "完成任务后，才能回来领赏！\r\n为确保一路畅通，十二步内，每座城主只得收你一两黄金的过路费！";
    return offer;
}

TaskOffer WantedManTask(const World& world, int topLevel, Random15& random) {
    TaskOffer offer;
    GameEntity& task = offer.task;
    const int kind = random.Range(11, 15);
    const int level = DrawWantedManLevel(topLevel, random);
    int x = 0, y = 0;
    DrawFarTarget(world.profile, 2, random, x, y);
    task.InsertSkill(kind);
    task.InsertWeapon(level);
    task.SetKindCode(kWantedManTask);
    task.SetPrice(50 * level);
    task.SetScore(40 * level);
    task.SetMapX(x);
    task.SetMapY(y);
    task.SetName("追捕" + Dec(level) + "级的" + KindName(world, kind));
    task.SetDescription("去" + CellNameAt(world, x, y) + task.GetName() + "！");
    task.SetSoundName("police");
    offer.lowTollSteps = "16";
    offer.text = "府衙正在通辑一名无恶不作的惯犯，现命你" + task.GetDescription() +
                 "务必要击杀此贼，绝不能放跑了他！\r\n为协助办案，十五步内，每座城主只得收你一两黄金的过路费！";
    return offer;
}

void FinishTask(Game& game) {
    std::string text, message;
    int gold = 0, score = 0;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        const GameEntity& task = world.currentTask;
        const GameProfile& profile = world.profile;
        world.lowTollSteps.clear();
        gold = profile.GetGold() + task.GetPrice();
        score = profile.GetScore() + task.GetScore();
        text = world.localPlayer.nickname + "完成了" + task.GetName() + "的任务，获得了" + Dec(task.GetPrice()) +
               "两黄金和" + Dec(task.GetScore()) + "点分数的奖励！";
        message = WriteMessage(TaskRewardReport{world.localPlayer.playerId, gold, score, text});
    }
    PlaySoundEffect(game, "taskfinish");
    game.platform.window.SetText(Control::DisplayBox, text);
    // The reward is paid with its report: when the report cannot go, gold, score and the task
    // stay as they were, so the next try pays it once and the server learns the same amount.
    if (!SendToServer(game, message)) return;
    game.platform.window.SetFocus(Control::DisplayBox);
    std::lock_guard lock(game.world.worldMutex);
    game.world.profile.SetGold(gold);
    game.world.profile.SetScore(score);
    game.world.currentTask = game.world.blankEntity.Clone();
}

void FailTask(Game& game) {
    {
        std::lock_guard lock(game.world.worldMutex);
        game.world.currentTask = game.world.blankEntity.Clone();
    }
    PlaySoundEffect(game, "taskfail");
    ShowActionText(game, "很可惜，你未能完成任务，下次努力吧！");
}

void TakeTask(Game& game, int type) {
    std::string message;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        GameProfile& profile = world.profile;
        profile.SetGold(profile.GetGold() - kOffers[type - 1].fee);
        world.currentTask = world.blankEntity.Clone();
        message = WriteMessage(GoldScoreReport{world.localPlayer.playerId, profile.GetGold(), profile.GetScore()});
    }
    if (!SendToServer(game, message)) return;  // the fee stays paid, no task is made
    std::string text;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        TaskOffer offer = MakeTask(world, type, ComputeArmyPower(world), game.random);
        world.currentTask = std::move(offer.task);
        world.lowTollSteps = offer.lowTollSteps;
        text = std::move(offer.text);
    }
    ShowActionText(game, text);
}

}  // namespace

TaskOffer MakeTask(const World& world, int type, int armyPower, Random15& random) {
    const int topLevel = TaskTopLevel(armyPower);
    switch (type) {
        case kBanditTask: return BanditTask(world, topLevel, random);
        case kEscortTask: return EscortTask(world, topLevel, random);
        case kWantedManTask: return WantedManTask(world, topLevel, random);
        default: return {};
    }
}

void OnMenuTasks(Game& game) {
    std::vector<ListItem> items;
    bool fighting = false;
    int prestige = 0;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        fighting = IsInFight(world.localPlayer.state);
        prestige = world.profile.GetCommunityPrestige();
        if (!fighting && prestige > 0) {
            items.push_back({"以下是" + world.profile.GetTitle() + "任务，你目前有" + Dec(prestige) +
                                 "点声弈威望，请按光标键选择一项，按回车进入获取。",
                             0});
            for (const Offer& offer : kOffers) items.push_back({offer.text, offer.fee});
            world.listMode = ListMode::TaskOffice;
        }
    }
    if (fighting) {
        PlaySoundEffect(game, "ban");
    } else if (prestige <= 0) {
        RefuseWithText(game, "你还没有领取声弈威望，如果你是声弈会员，你可以按CTRL+R获取声弈威望和声弈币！");
    } else {
        WindowModel& window = game.platform.window;
        window.SetEnabled(Control::SelectionList, true);
        window.SetEnabled(Control::MoveList, false);
        window.SetItems(Control::SelectionList, std::move(items), 0);
        window.SetFocus(Control::SelectionList);
    }
}

void HandleTaskOffice(Game& game, int row) {
    if (row < 1 || row > kOfferCount) return;
    if (row < kFirstTaskRow) {
        VisitScrapShop(game, row);
        return;
    }
    enum class Step { Refuse, Finish, Fail, ShortOfGold, AskForBeasts, Take } step;
    std::string text, message;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        const GameEntity& task = world.currentTask;
        const GameProfile& profile = world.profile;
        const int prestige = profile.GetCommunityPrestige();
        const Offer& offer = kOffers[row - 1];
        if (task.GetKindCode() > 0 && task.GetKindCode() != row) {
            step = Step::Refuse;
            text = "你现在有重任在身，不能再领取其它任务了！";
        } else if (row == kHuntTask && prestige < offer.prestige) {
            step = Step::Refuse;
            text = "你的威望不够，无法执行杀怪任务！";
        } else if (task.GetKindCode() == row) {
            step = task.GetStatus() == kTaskAccomplished ? Step::Finish : Step::Fail;
        } else if (profile.GetGold() < offer.fee) {
            step = Step::ShortOfGold;
        } else if (row == kHuntTask) {
            // The server charges the fee when it answers with the list of beasts.
            step = Step::AskForBeasts;
            message = WriteMessage(BeastHuntRequest{world.localPlayer.playerId, 0, 0});
        } else if (prestige < offer.prestige) {
            step = Step::Refuse;
            text = "你的威望不够，无法进入此处领取任务！";
        } else {
            step = Step::Take;
        }
    }
    switch (step) {
        case Step::Refuse: RefuseWithText(game, text); break;
        case Step::Finish: FinishTask(game); break;
        case Step::Fail: FailTask(game); break;
        case Step::ShortOfGold: PlaySoundEffect(game, "broken"); break;
        case Step::AskForBeasts: SendToServer(game, message); break;
        case Step::Take: TakeTask(game, row); break;
    }
}

}  // namespace lc
