// Both clients of a player duel resolve the same turn, each from its own side. Whatever the two
// actions and powers, the two resolutions must tell one fight: the winner on one side is the loser
// on the other, each general loses on his own client what the other client says he lost, and the
// narrations tell the loss of the general who lost HP (at most one screen tells the other's loss).
#include <string>
#include <vector>

#include "../data/action_tables.h"
#include "battle/resolve_turn.h"
#include "battle/turn_narration.h"
#include "turn_fixture.h"

namespace lc::testing {
namespace {

// One client's view of the duel: its own general against the peer's.
struct Side {
    World world;
    Random15 random{3};
};

void SetUpSide(Side& side, const GameEntity& armour) {
    WorldState& w = side.world;
    FillVocabulary(side.world);
    w.weaponTable.Clear();
    w.armourTable.Clear();
    GameEntity weapon;
    weapon.SetName("青釭剑");
    weapon.SetId(1);
    w.weaponTable.Append(weapon);
    w.armourTable.Append(armour);
    w.enemyWeapon = weapon;
    w.enemyArmour = armour;
}

// Both generals fresh, before each turn.
void Field(Side& side, const GameEntity& own, const GameEntity& enemy) {
    WorldState& w = side.world;
    w.ownFighter = own;
    w.enemyFighter = enemy;
    w.ownGenerals.Clear();
    w.ownGenerals.Append(own);
    w.localPlayer = PlayerRecord{};
    w.localPlayer.state = 1;
    w.localPlayer.fighterIndex = 1;
    w.profile.SetGold(100000);
}

GameEntity Fighter(const std::string& name, int id) {
    GameEntity g;
    g.SetName(name);
    g.SetId(id);
    g.SetHp(999);
    g.SetMaxHp(999);
    g.SetTroops(9000);
    g.SetCommand(90);
    g.SetWeaponAt(1);
    g.SetArmourAt(1);
    return g;
}

struct Outcome {
    TurnResult result;
    int ownHpLost = 0;
    int goldChange = 0;
};

Outcome Resolve(Side& side, const GameEntity& ownAction, const GameEntity& enemyAction, int ownPower, int enemyPower) {
    WorldState& w = side.world;
    w.ownAction = ownAction.Clone();
    w.enemyAction = enemyAction.Clone();
    w.localPlayer.ownPower = ownPower;
    w.localPlayer.opponentPower = enemyPower;
    const int hp = w.ownFighter.GetHp(), gold = w.profile.GetGold();
    Outcome o;
    o.result = ResolveTurnState(side.world, side.random);
    o.ownHpLost = hp - w.ownFighter.GetHp();
    o.goldChange = w.profile.GetGold() - gold;
    return o;
}

// Whether this side's narration of the turn tells the enemy general's loss ("损兵折将").
bool TellsEnemysLoss(Side& side, const Outcome& o) {
    const std::string told = NarrateTurnState(side.world, o.result.hpChange, o.result.troopChange, o.result.effects);
    return told.find("损兵折将") != std::string::npos;
}

TEST(TurnMirror, EveryPairOfMovesAndSkillsTellsOneFightOnBothClients) {
    std::vector<GameEntity> actions;
    const Array1<GameEntity> moves = test::BuiltMoves(), skills = test::BuiltSkills();
    for (int i = 1; i <= moves.Count(); ++i) actions.push_back(moves[i]);
    for (int i = 1; i <= skills.Count(); ++i) actions.push_back(skills[i]);

    GameEntity armour;
    armour.SetName("布衣");
    armour.SetId(1);
    armour.SetGeneralDefence(4);
    armour.SetTroopDefence(2);
    const GameEntity a = Fighter("赵云", 11), b = Fighter("张飞", 22);

    // Equal powers, and unequal ones around the thresholds of the category rules (a fifth, a
    // twentieth), a power of 0 and a negative one.
    const struct {
        int a, b;
    } powers[] = {{200, 200}, {200, 40}, {200, 39}, {200, 10}, {200, 9}, {0, 200}, {-25, 60}, {57, 50}};

    int mismatches = 0;
    Side left, right;
    SetUpSide(left, armour);
    SetUpSide(right, armour);
    for (const auto& p : powers) {
        for (const GameEntity& x : actions) {
            for (const GameEntity& y : actions) {
                for (const bool swap : {false, true}) {
                    if (swap && p.a == p.b) continue;
                    const int px = swap ? p.b : p.a, py = swap ? p.a : p.b;
                    Field(left, a, b);
                    Field(right, b, a);
                    const Outcome l = Resolve(left, x, y, px, py);
                    const Outcome r = Resolve(right, y, x, py, px);
                    const std::string what = x.GetName() + "(" + std::to_string(x.GetKindCode()) + "/" +
                                             std::to_string(x.GetId()) + ") " + std::to_string(px) + " : " +
                                             y.GetName() + "(" + std::to_string(y.GetKindCode()) + "/" +
                                             std::to_string(y.GetId()) + ") " + std::to_string(py);
                    const bool agree = l.result.winner == -r.result.winner &&
                                       l.result.netDamage == -r.result.netDamage &&
                                       // what one side says the other lost is what he loses there
                                       std::max(0, l.result.hpChange) == r.ownHpLost &&
                                       std::max(0, r.result.hpChange) == l.ownHpLost &&
                                       l.result.hpChange * r.result.hpChange <= 0 &&
                                       (l.goldChange > 0 ? l.goldChange == -r.goldChange : true) &&
                                       (r.goldChange > 0 ? r.goldChange == -l.goldChange : true);
                    const bool leftTellsLoss = TellsEnemysLoss(left, l), rightTellsLoss = TellsEnemysLoss(right, r);
                    const bool toldAsLost = !(leftTellsLoss && rightTellsLoss) && !(leftTellsLoss && l.ownHpLost > 0) &&
                                            !(rightTellsLoss && r.ownHpLost > 0);
                    if (!toldAsLost && ++mismatches <= 30) {
                        ADD_FAILURE() << what << ": told as the enemy's loss " << leftTellsLoss << "/"
                                      << rightTellsLoss << ", lost " << l.ownHpLost << "/" << r.ownHpLost;
                    }
                    if (!agree && ++mismatches <= 30) {
                        ADD_FAILURE() << what << ": W " << l.result.winner << "/" << r.result.winner << ", D "
                                      << l.result.netDamage << "/" << r.result.netDamage << ", B "
                                      << l.result.hpChange << "/" << r.result.hpChange << ", lost "
                                      << l.ownHpLost << "/" << r.ownHpLost;
                    }
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace lc::testing
