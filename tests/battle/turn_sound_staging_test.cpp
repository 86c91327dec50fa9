#include <map>

#include "battle/turn_sound_staging.h"
#include "battle_client_fixture.h"
#include "platform/recording_sound_device.h"
#include "platform/text.h"

namespace lc {
namespace {

using testing::BattleClient;
using testing::Messages;
using testing::Sounds;

struct Heard {
    int step;
    std::string slot;  // bank and slot: "vA1" voice bank A slot 1, "aB30", "hA43"
    int pan;
    bool operator==(const Heard&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Heard& h) {
    return out << "{" << h.step << ", " << h.slot << ", " << h.pan << "}";
}

// Every slot of the six banks holds a sound named after its bank and slot, so that each play
// tells where it came from. The turn is then staged tick by tick on the 80 ms game timer.
class TurnSoundStaging : public BattleClient {
protected:
    void SetUp() override {
        BattleClient::SetUp();
        device = &dynamic_cast<RecordingSoundDevice&>(*W().soundDevice);
        Label(W().voiceBankA, "vA");
        Label(W().voiceBankB, "vB");
        Label(W().actionBankA, "aA");
        Label(W().actionBankB, "aB");
        Label(W().hitBankA, "hA");
        Label(W().hitBankB, "hB");
        // The game timer's part in the staging: a tick advances the clock and, while a turn
        // runs, stages the step that the clock has reached.
        host.timer.OnTick([this] {
            W().gameClock += 1;
            if (W().listMode == ListMode::TurnRunning) StageTurnSounds(game, W().gameClock - Me().lastActionTime);
        });

        // Own side: weapon class 3 without stratagem bonus, armour kind 12; voice slots 1-5,
        // movement 231. Enemy side: weapon class 5 with stratagem bonus, armour kind 13; voice
        // slots 6-10, movement 232.
        GameEntity& ownWeapon = W().weaponTable[11];
        ownWeapon.SetCategory(3);
        ownWeapon.SetStrategy(0);
        W().armourTable[5].SetSeries(12);
        own = Fighter(1, 231);
        own.SetWeaponAt(11, 1);
        own.SetArmourAt(5, 1);
        enemy = Fighter(6, 232);
        W().enemyWeapon = GameEntity();
        W().enemyWeapon.SetCategory(5);
        W().enemyWeapon.SetStrategy(10);
        W().enemyArmour = GameEntity();
        W().enemyArmour.SetSeries(13);
    }

    static GameEntity Fighter(int firstSlot, int moveSlot) {
        GameEntity g;
        g.SetName("将");
        g.SetSoundSlot(firstSlot);
        g.SetShoutSlot(firstSlot + 1);
        g.SetRoarSlot(firstSlot + 2);
        g.SetYellSlot(firstSlot + 3);
        g.SetDieSlot(firstSlot + 4);
        g.SetMoveSoundSlot(moveSlot);
        return g;
    }
    // An action with its effect sound at slot effect and its own sound at effect + 1.
    static GameEntity Act(int category, int series, int kind, const std::string& effectName, int effect, int hitWork) {
        GameEntity a;
        a.SetName("招");
        a.SetCategory(category);
        a.SetSeries(series);
        a.SetKindCode(kind);
        a.SetMoveSoundName(effectName);
        a.SetMoveSoundSlot(effect);
        a.SetSoundSlot(effect + 1);
        a.SetHitWork(hitWork);
        return a;
    }

    void Label(SoundBank& bank, const std::string& name) {
        for (int slot = 1; slot <= bank.Count(); ++slot) {
            device->LoadWave(*bank[slot], name + Dec(slot), 1);
            labels[static_cast<RecordingSoundDevice::Buffer&>(*bank[slot]).Serial()] = name + Dec(slot);
        }
    }

    // The turn as NarrateTurn hands it over: list mode, 80 ms, step 0; then ticks up to 79.
    std::vector<Heard> Stage(int lastDamage, int matchup, int ownStatus, int enemyStatus) {
        W().ownFighter = own;
        W().enemyFighter = enemy;
        W().ownFighter.SetStatus(ownStatus);
        W().enemyFighter.SetStatus(enemyStatus);
        Me().lastDamage = lastDamage;
        Me().matchup = matchup;
        W().listMode = ListMode::TurnRunning;
        host.timer.SetPeriod(80);
        Me().lastActionTime = W().gameClock;
        std::vector<Heard> heard;
        size_t seen = device->Plays().size();
        auto collect = [&](int step) {
            const auto plays = device->Plays();
            for (; seen < plays.size(); ++seen) heard.push_back({step, labels[plays[seen].buffer], plays[seen].pan});
        };
        StageTurnSounds(game, 0);
        collect(0);
        for (int step = 1; step < kLastStagingStep; ++step) {
            host.timer.Tick();
            collect(step);
        }
        return heard;
    }
    int PanOf(SoundBank& bank, int slot) { return bank[slot]->GetPan(); }

    RecordingSoundDevice* device = nullptr;
    std::map<int, std::string> labels;
    GameEntity own, enemy;
};

TEST_F(TurnSoundStaging, HeavyAttackHitsACounteredStratagem) {
    W().ownAction = Act(1, 10, 1, "slash", 20, 25);
    W().enemyAction = Act(2, 3, 1, "fire", 30, 21);
    const std::vector<Heard> expected = {
        {0, "vA1", -10000}, {0, "aA20", -10000},                    // greeting, action sets off
        {1, "vB6", 10000},  {1, "aB30", 10000},  {1, "hB15", 10000},  // enemy's stratagem draws W'+10
        {30, "hA13", -10000},                                        // heavy attack: weapon drawn W+10
        {38, "vA2", -10000}, {38, "aA21", -10000},                   // shout and own action sound; enemy silenced
        {46, "hA43", 10000},                                         // strike W+40 at the enemy's side
        {48, "hA82", -10000},                                        // armour A+70: the enemy is badly hit
        {50, "vB9", 10000},                                          // the enemy yells
        {51, "hB88", 10000},                                         // and bleeds from an attack
    };
    EXPECT_EQ(Stage(40, 1, 0, 1), expected);
    EXPECT_EQ(PanOf(W().actionBankA, 20), 0) << "a travel limit of 25 reaches the centre";
    EXPECT_EQ(PanOf(W().actionBankB, 30), 1600) << "a limit of 21 stops four steps short";
    EXPECT_EQ(PanOf(W().voiceBankA, 231), -10000) << "a non-walking action leaves the footsteps at the edge";
}

TEST_F(TurnSoundStaging, WalkingAttackClashesWithABeastsBite) {
    W().ownAction = Act(1, 9, 1, "move", 20, 20);
    W().enemyAction = Act(1, 7, 4, "bite", 30, 0);
    W().enemyWeapon.SetCategory(7);
    const std::vector<Heard> expected = {
        {0, "vA1", -10000}, {0, "vA231", -10000},  // the attack walks: footsteps, nothing more
        {1, "vB6", 10000},  {1, "aB30", 10000},
        {30, "hA3", -2000},                         // light attack draws W from where the footsteps are
        {38, "aA21", -2000}, {38, "aB31", 10000},   // a beast attack draws no weapon at 31
        {46, "hA68", 4000},                         // clash k=4 (class 3), mixed series: k+64, halfway
    };
    EXPECT_EQ(Stage(0, 0, 0, 0), expected);
}

TEST_F(TurnSoundStaging, CounteredStratagemMeetsAnAllOutAttackThatFellsTheOwnGeneral) {
    W().weaponTable[11].SetStrategy(8);
    W().ownAction = Act(2, 5, 1, "ice", 20, 15);
    W().enemyAction = Act(1, 11, 1, "smash", 30, 49);
    const std::vector<Heard> expected = {
        {0, "vA1", -10000},  {0, "aA20", -10000}, {0, "hA13", -10000},  // own stratagem draws W+10
        {1, "vB6", 10000},   {1, "aB30", 10000},
        {31, "hB25", 10000},                                           // all-out: W'+20
        {38, "vB8", 10000},  {38, "aB31", 10000},                      // roar; own stratagem silenced
        {46, "hB55", -10000},                                          // strike W'+50 at the own side
        {48, "hB83", 10000},                                           // A'+70: the own general fell
        {50, "vA5", -10000},                                           // death cry
        {51, "hA88", -10000},                                          // blood of an attack
    };
    EXPECT_EQ(Stage(-60, -1, 2, 0), expected);
    EXPECT_EQ(PanOf(W().actionBankB, 30), 10000 - 49 * 400) << "a limit of 49 carries past the centre";
}

TEST_F(TurnSoundStaging, CarriedOffGeneralsCryOnlyOnTheOwnSide) {
    W().ownAction = Act(3, 6, 1, "horde", 20, 10);
    W().enemyAction = Act(1, 1, 1, "cut", 30, 10);
    std::vector<Heard> heard = Stage(30, 0, 0, 5);
    // A troop action's own sound plays where its effect sound travelled to (step 10: -6000).
    const std::vector<Heard> enemyCarriedOff = {{38, "aA21", -6000}, {38, "aB31", 10000},
                                                {48, "hA85", -10000},  // A+73: carried off is not "badly hit"
                                                {51, "hB90", 10000}};  // bleeds from troops, no cry at 50
    heard.erase(heard.begin(), heard.begin() + 4);  // the set-off of both sides
    EXPECT_EQ(heard, enemyCarriedOff);

    heard = Stage(-30, 0, 5, 0);
    heard.erase(heard.begin(), heard.begin() + 4);
    const std::vector<Heard> ownCarriedOff = {{38, "aA21", -6000}, {38, "aB31", 10000}, {46, "hB45", -10000},
                                              {48, "hB86", 10000},  {50, "vA5", -10000},  {51, "hA88", -10000}};
    EXPECT_EQ(heard, ownCarriedOff);
}

TEST_F(TurnSoundStaging, StepsAfterTheLastPlayNothing) {
    W().ownAction = Act(1, 9, 1, "slash", 20, 25);
    W().enemyAction = Act(1, 9, 1, "slash", 30, 25);
    W().ownFighter = own;
    W().enemyFighter = enemy;
    const size_t before = device->Plays().size();
    for (int step : {81, 120, -1}) StageTurnSounds(game, step);
    EXPECT_EQ(device->Plays().size(), before);
}

}  // namespace
}  // namespace lc
