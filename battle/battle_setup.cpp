#include "battle/battle_setup.h"

#include <optional>

#include "actions/action_feedback.h"
#include "actions/chosen_general.h"
#include "audio/sound_effects.h"
#include "battle/campaign_end.h"
#include "battle/peer_battle_relay.h"
#include "battle/skill_menus.h"
#include "battle/turn_upkeep.h"
#include "shell/army_power.h"
#include "shell/connection_failure.h"
#include "shell/own_generals_list.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "data/item_table.h"
#include "data/table_lookup.h"
#include "platform/text.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

constexpr int kBattlePeriodMs = 1000;
constexpr int kArenaFee = 20;

bool Contains(const std::string& text, std::string_view what) { return GbkFind(text, what) > 0; }

}  // namespace

std::string WarCry(const GameEntity& general) { return GeneralVoice(general.GetKindCode(), "shout"); }

void ResetOwnItemUses(WorldState& world) { RestoreItemUses(world.ownItems); }

void OpenTurnMenus(Game& game) {
    ArrangeSkills(game);
    ApplyTurnUpkeep(game);
    ShowSkillMenu(game);
}

void EnterBattle(Game& game, int cityCode, int opponentIndex, const std::string& opponentNickname, int ownGeneral,
                 int enemyGeneral) {
    World& world = game.world;
    WindowModel& window = game.platform.window;
    if (cityCode > 0) PlaySoundEffect(game, "oppose");
    {
        std::lock_guard lock(world.worldMutex);
        PlayerRecord& self = world.localPlayer;
        self.battleCityX = cityCode / 10;
        self.battleCityY = cityCode % 10;
        self.opponentId = opponentIndex;
        self.opponentName = opponentNickname;
        self.state = 1;
        world.profile.SetCampaignBattles(0);
        self.battleLog.Clear();
        ResetOwnItemUses(world);
        // Nobody of an earlier battle is in the field: each side sends out his own general.
        ResetBattleObjects(world);
        world.endedDuel.reset();
        self.fighterIndex = 0;
        self.opponentGeneral = 0;
    }
    window.SetText(Control::DisplayBox, "开始战斗！");
    ShowOwnGeneralsList(game);
    PlayMusic(game, "battle");
    window.SetEnabled(Control::InputBox, false);
    if (ownGeneral < 1 || enemyGeneral < 1) return;

    std::string warCry;
    bool fighterReady = false;
    {
        std::lock_guard lock(world.worldMutex);
        PlayerRecord& self = world.localPlayer;
        // A general who is not ours does not fight: the field stays empty.
        self.fighterIndex = OwnGeneralPosition(world, ownGeneral);
        if (self.fighterIndex != 0) {
            world.ownFighter = world.ownGenerals[self.fighterIndex].Clone();
            world.ownFighter.SetEngagement(1);
        }
        self.opponentGeneral = enemyGeneral;
        world.profile.SetBattleRound(0);
        if (const GameEntity* enemy = FindById(world.roster, enemyGeneral)) world.enemyFighter = enemy->Clone();
        warCry = WarCry(world.enemyFighter);
        self.lastActionTime = world.gameClock;
        fighterReady = world.ownFighter.GetId() != 0;
    }
    PlaySoundEffect(game, "challenge");
    PlaySoundEffect(game, warCry);
    game.platform.timer.SetPeriod(kBattlePeriodMs);
    if (!fighterReady) return;
    OpenTurnMenus(game);
    PlayMusic(game, "fighting");
}

void HandleBattleStart(Game& game, std::string_view text) {
    const ReadResult<BattleStart> start = ReadMessage<BattleStart>(text);
    if (start) EnterBattle(game, start->cityId, start->opponentIndex, start->opponentNickname);
}

void HandleArenaMatchStart(Game& game, std::string_view text) {
    const ReadResult<ArenaMatchStart> start = ReadMessage<ArenaMatchStart>(text);
    if (!start) return;
    std::string fee;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        if (world.listMode == ListMode::Arenas) {
            world.profile.SetGold(world.profile.GetGold() - kArenaFee);
            // Paid on the server as on the screen, however the match ends.
            fee = WriteMessage(GoldScoreReport{world.localPlayer.playerId, world.profile.GetGold(), world.profile.GetScore()});
        }
    }
    if (!fee.empty()) game.platform.client.Send(fee);
    EnterBattle(game, start->cityId, start->opponentIndex, start->opponentNickname, start->ownGeneral,
                start->opponentGeneral);
}

void ChallengePlayer(Game& game, int row) {
    World& world = game.world;
    WindowModel& window = game.platform.window;
    const std::string entry = window.ItemText(Control::SelectionList, row);
    const int target = window.ItemData(Control::SelectionList, row);
    const int at = GbkFind(entry, "@");
    const std::string nickname = at > 0 ? Left(entry, at - 1) : entry;
    std::string refusal;
    std::string message;
    {
        std::lock_guard lock(world.worldMutex);
        PlayerRecord& self = world.localPlayer;
        if (self.busy > 0) {
            refusal = "busy";
        } else {
            self.busy = 2;
            if (self.state != 0) message = "你这样躲躲藏藏的，是没有资格向别人发起挑战的！";
            else if (nickname == self.nickname) message = "不能选择自己！";
            else if (Contains(entry, "_免战")) message = "对方已经挂起免战牌，无法向他发起挑战。";
        }
    }
    if (!refusal.empty()) {
        PlaySoundEffect(game, refusal);
        return;
    }
    if (!message.empty()) {
        PlaySoundEffect(game, "ban");
        window.SetText(Control::DisplayBox, message);
        window.SetFocus(Control::DisplayBox);
        return;
    }
    if (Contains(entry, "_战斗中") || Contains(entry, "_执行任务")) {
        int self;
        {
            std::lock_guard lock(world.worldMutex);
            self = world.localPlayer.playerId;
        }
        SendToServer(game, WriteMessage(WatchRequest{self, target}));
        return;
    }
    int power;
    {
        std::lock_guard lock(world.worldMutex);
        power = ComputeArmyPower(world);
    }
    PlaySoundEffect(game, "fangmaguolai");
    SendToServer(game, WriteMessage(ChallengeRequest{power, nickname}));
}

void SendGeneralToBattle(Game& game, int position) {
    World& world = game.world;
    WindowModel& window = game.platform.window;
    std::string name, voice, greeting;
    FieldGeneral field;
    bool tooWeak = false, enemyKnown = false;
    int faction = 0;
    {
        std::lock_guard lock(world.worldMutex);
        if (!world.ownGenerals.Contains(position)) return;
        const GameEntity& general = world.ownGenerals[position];
        name = general.GetName();
        voice = GeneralVoice(general.GetKindCode(), "hurt");
        tooWeak = general.GetHp() < kWeakestFighterHp;
        if (!tooWeak) {
            PlayerRecord& self = world.localPlayer;
            world.ownFighter = general.Clone();
            self.fighterIndex = position;
            ForgetPeerMove(world);
            greeting = general.GetSoundName();
            faction = general.GetFaction();
            self.lastActionTime = world.gameClock;
            field = FieldGeneral{self.playerId, self.opponentId, general.GetId()};
            enemyKnown = self.opponentGeneral >= 1;
        }
    }
    if (tooWeak) {
        PlaySoundEffect(game, voice);
        window.SetText(Control::DisplayBox, name + "已经奄奄一息，无法出战了！");
        window.SetFocus(Control::DisplayBox);
        PlaySoundEffect(game, "ban");
        return;
    }
    PlaySoundEffect(game, greeting);
    window.SetText(Control::DisplayBox,
                   "你派" + name + "出战！\r\n现在就等对方派将吧！\r\n如果对方45秒内没有反映，则自动离开战场。");
    game.platform.timer.SetPeriod(kBattlePeriodMs);
    window.SetEnabled(Control::SelectionList, false);
    window.SetFocus(Control::DisplayBox);
    if (!SendToServer(game, WriteMessage(field))) return;
    if (!enemyKnown) return;
    OpenTurnMenus(game);
    PlayMusic(game, "combat" + Dec(faction));
}

}  // namespace lc
