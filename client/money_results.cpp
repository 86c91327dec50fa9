#include "client/money_results.h"

#include <algorithm>
#include <climits>

#include "actions/chosen_general.h"
#include "audio/sound_effects.h"
#include "shell/cell_name.h"
#include "core/game.h"
#include "data/item_table.h"
#include "platform/text.h"
#include "protocol/wire_messages.h"
#include "shell/show_in_display_box.h"

namespace lc {
namespace {

// Gold and score from the server never wrap around.
int AddSaturated(int a, int b) {
    return static_cast<int>(std::clamp(static_cast<long long>(a) + b, static_cast<long long>(INT_MIN),
                                       static_cast<long long>(INT_MAX)));
}

constexpr int kHuntFee = 60;
constexpr const char* kHuntCheapTollSteps = "21";  // one more than the twenty cheap moves

}  // namespace

void ApplyTollReceived(Game& game, std::string_view text) {
    const ReadResult<TollReceived> toll = ReadMessage<TollReceived>(text);
    if (!toll) return;
    std::string cellName;
    {
        std::lock_guard lock(game.world.worldMutex);
        GameProfile& profile = game.world.profile;
        profile.SetGold(AddSaturated(profile.GetGold(), toll->toll));
        cellName = CellNameAt(game.world, toll->x, toll->y);
    }
    AppendToDisplayBox(game.platform.window,
                       toll->payer + "来到" + cellName + "，付给你" + Mid(text, 7, 3) + "两黄金的过路费。",
                       AppendedLine::CaretAtStart);
    PlaySoundEffect(game, "passmoney");
}

void ApplyTaxIncome(Game& game, std::string_view text) {
    const ReadResult<TaxIncome> tax = ReadMessage<TaxIncome>(text);
    if (!tax) return;
    std::string nickname;
    {
        std::lock_guard lock(game.world.worldMutex);
        GameProfile& profile = game.world.profile;
        profile.SetGold(AddSaturated(profile.GetGold(), tax->gold));
        nickname = game.world.localPlayer.nickname;
    }
    AppendToDisplayBox(game.platform.window,
                       nickname + "的" + Mid(text, 5, 2) + "座城市共收到" + Mid(text, 7, 5) + "两黄金的税款。",
                       AppendedLine::CaretAtStart);
    PlaySoundEffect(game, "passmoney");
}

void ApplyArenaReward(Game& game, std::string_view text) {
    const ReadResult<ArenaReward> reward = ReadMessage<ArenaReward>(text);
    if (!reward) return;
    std::string shown, bookLine;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        const int position = OwnGeneralPosition(world, world.arenaGeneral);  // he may have moved up the list
        if (position == 0) return;
        GameEntity& general = world.ownGenerals[position];
        world.profile.SetScore(AddSaturated(world.profile.GetScore(), reward->scoreReward));
        world.profile.SetGold(AddSaturated(world.profile.GetGold(), reward->goldReward));
        shown = general.GetName() + "本次打擂共胜出了" + Mid(text, 5, 6) + "场，换取了" + Mid(text, 11, 8) +
                "点得分和" + Mid(text, 19, 8) + "枚金币的奖励！";
        const int wins = general.GetScore();
        const int book = ArenaRewardBook(wins);
        const bool owned = std::any_of(world.ownItems.begin(), world.ownItems.end(),
                                       [&](const GameEntity& item) { return item.GetId() == book; });
        if (book != 0 && !owned && world.itemTable.Contains(book)) {
            GameEntity copy = world.itemTable[book].Clone();
            copy.SetTroops(2);
            bookLine = "\r\n由于" + general.GetName() + "打擂连续获胜" + Dec(wins) + "次，因而获得一本" +
                       copy.GetName() + "！";
            world.ownItems.Append(std::move(copy));
        }
        general.SetScore(0);
    }
    PlaySoundEffect(game, "reward");
    WindowModel& window = game.platform.window;
    window.SetText(Control::DisplayBox, shown + bookLine);
    if (!bookLine.empty()) PlaySoundEffect(game, "prize");
    window.SetFocus(Control::DisplayBox);
}

void TakeHuntingTask(Game& game, std::string_view text) {
    const ReadResult<BeastList> beasts = ReadMessage<BeastList>(text);
    if (!beasts) return;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        // A new task: nothing of the last one (its done or failed mark) carries over.
        world.currentTask = world.blankEntity;
        world.currentTask.SetName("狩猎");
        world.currentTask.SetDescription("狩猎");
        world.currentTask.SetKindCode(7);
        world.lowTollSteps = kHuntCheapTollSteps;
        world.profile.SetGold(AddSaturated(world.profile.GetGold(), -kHuntFee));
    }
    PlaySoundEffect(game, "taketask");
    WindowModel& window = game.platform.window;
    window.SetText(Control::DisplayBox, beasts->text);
    window.SetFocus(Control::DisplayBox);
}

}  // namespace lc
