#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/sound_slots.h"
#include "core/world.h"
#include "platform/recording_sound_device.h"

namespace lc {
namespace {

// A device that notes how many of its buffers were still alive when it was released.
struct CountingDevice : SoundDevice {
    struct Buffer : SoundBuffer {
        explicit Buffer(std::shared_ptr<int> live) : live_(std::move(live)) { ++*live_; }
        ~Buffer() override { --*live_; }
        bool Loaded() const override { return false; }
        void Play(int, int, int) override {}
        void SetPan(int) override {}
        int GetPan() const override { return 0; }
        void Stop() override {}
        std::shared_ptr<int> live_;
    };
    explicit CountingDevice(std::shared_ptr<int> liveAtRelease) : liveAtRelease_(std::move(liveAtRelease)) {}
    ~CountingDevice() override { *liveAtRelease_ = *live_; }
    void Bind() override {}
    std::unique_ptr<SoundBuffer> CreateBuffer() override { return std::make_unique<Buffer>(live_); }
    bool LoadWave(SoundBuffer&, const std::string&, int) override { return false; }
    std::shared_ptr<int> live_ = std::make_shared<int>(0);
    std::shared_ptr<int> liveAtRelease_;
};

void ExpectConstructionValues(const World& world) {
    EXPECT_EQ(world.localPlayer, PlayerRecord());
    EXPECT_EQ(world.localPlayer.history.Count(), 1);
    EXPECT_EQ(world.serverState.newsLog.Count(), 1);
    EXPECT_EQ(world.serverState.chatLog.Count(), 1);
    EXPECT_EQ(world.playerTemplate.offlineEvents.Count(), 1);
    EXPECT_EQ(world.playerTemplate.spareEntities.Count(), 1);
    EXPECT_EQ(world.diskInfo, DiskInfo());
    ASSERT_NE(world.soundDevice, nullptr);
    EXPECT_EQ(world.profile, GameProfile());
    EXPECT_EQ(world.listMode, 0);
    // The map is one blank cell until table set-up.
    ASSERT_EQ(world.mapGrid.Count(), 1);
    ASSERT_EQ(world.mapGrid[1].Count(), 1);
    EXPECT_EQ(world.mapGrid[1][1], MapCell());
    // Every table and list starts empty.
    for (const EntityArray* table :
         {&world.roster, &world.weaponTable, &world.armourTable, &world.moveTable, &world.skillTable,
          &world.itemTable, &world.beastAttackTable, &world.banditKindTable, &world.enemyList,
          &world.ownGenerals, &world.ownItems, &world.beasts, &world.ownActionMenu,
          &world.enemyActionMenu, &world.foundScraps})
        EXPECT_EQ(table->Count(), 0);
    for (const TextArray* words : {&world.schoolNames, &world.emoteSounds, &world.emoteTexts,
                                   &world.factionNames, &world.proclamations, &world.weaponClassNames,
                                   &world.formNames, &world.provinceNames, &world.gradeNames,
                                   &world.bannedWords})
        EXPECT_EQ(words->Count(), 0);
    EXPECT_EQ(world.lordIds.Count(), 0);
    for (const SoundBank* bank : {&world.voiceBankA, &world.voiceBankB, &world.actionBankA,
                                  &world.actionBankB, &world.hitBankA, &world.hitBankB})
        EXPECT_EQ(bank->Count(), 0);
    EXPECT_EQ(world.playerTable.Count(), 0);
    // Part names: 10 classes of five empty names; armour part names: ten empty texts.
    ASSERT_EQ(world.weaponPartNames.Count(), 10);
    for (const PartNameList& list : world.weaponPartNames) EXPECT_EQ(list, PartNameList());
    ASSERT_EQ(world.armourPartNames.Count(), 10);
    for (const std::string& name : world.armourPartNames) EXPECT_EQ(name, "");
    // Tournament champions: 4 by 4 zeros.
    ASSERT_EQ(world.arenaChampions.Count(), 4);
    for (const Array1<int>& ring : world.arenaChampions) EXPECT_EQ(ring, Array1<int>({0, 0, 0, 0}));
    for (const GameEntity* record : {&world.comboTracker, &world.currentTask, &world.ownFighter,
                                     &world.blankEntity, &world.enemyFighter, &world.ownAction,
                                     &world.enemyAction, &world.enemyWeapon, &world.enemyArmour})
        EXPECT_EQ(*record, GameEntity());
    EXPECT_FALSE(world.saveThread.Started());
    EXPECT_EQ(world.gameClock, 0);
    EXPECT_EQ(world.receivedText, "");
}

TEST(World, NewWorldHoldsTheConstructionValues) {
    World world;
    ExpectConstructionValues(world);
}

TEST(World, ConstructGlobalsRebuildsAUsedWorld) {
    World world;
    world.roster.Resize(443);
    world.mapGrid = Array1<Array1<MapCell>>(8);
    world.serverState.newsLog.Append("news");
    world.arenaChampions[2][3] = 14;
    world.gameClock = 99;
    auto device = std::make_unique<RecordingSoundDevice>();
    SoundDevice* given = device.get();
    ConstructGlobals(world, std::move(device));
    ExpectConstructionValues(world);
    EXPECT_EQ(world.soundDevice.get(), given);
    EXPECT_FALSE(static_cast<RecordingSoundDevice*>(given)->Bound());
}

TEST(World, DestroyGlobalsReleasesBuffersBeforeTheirDevice) {
    auto liveAtRelease = std::make_shared<int>(-1);
    World world;
    ConstructGlobals(world, std::make_unique<CountingDevice>(liveAtRelease));
    world.voiceBankA = MakeSoundBank(*world.soundDevice, kVoiceBankSize);
    world.actionBankB = MakeSoundBank(*world.soundDevice, 496);
    world.hitBankA = MakeSoundBank(*world.soundDevice, kHitBankSize);
    world.roster.Resize(443);
    DestroyGlobals(world);
    EXPECT_EQ(*liveAtRelease, 0);
    EXPECT_EQ(world.roster.Count(), 0);
    EXPECT_EQ(world.soundDevice, nullptr);
}

TEST(World, DestroyGlobalsAwaitsRunningWorkersAndRefusesNewOnes) {
    World world;
    std::atomic<bool> finished{false};
    ASSERT_TRUE(world.workerThreads.Start([&] {
        // Works on until teardown has begun, then touches the state one last time.
        while (!world.workerThreads.Stopping()) std::this_thread::yield();
        std::lock_guard lock(world.worldMutex);
        world.serverState.chatLog.Append("late line");
        finished = true;
    }));
    DestroyGlobals(world);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(world.workerThreads.Start([] {}));
    ConstructGlobals(world);
    EXPECT_TRUE(world.workerThreads.Start([] {}));
}

TEST(World, SaveThreadCanBeAwaited) {
    World world;
    EXPECT_TRUE(WaitForSaveThread(world, 0));  // none started
    std::promise<void> release;
    std::shared_future<void> go = release.get_future().share();
    world.saveThread = ThreadHandle::Start([go] { go.wait(); });
    EXPECT_FALSE(WaitForSaveThread(world, 0));
    release.set_value();
    world.saveThread.Join();
    EXPECT_TRUE(WaitForSaveThread(world, 0));
}

TEST(World, ProgramEntryBuildsRunsAndTearsDownInOrder) {
    World world;
    std::vector<std::string> steps;
    ProgramHooks hooks;
    hooks.initialisePlatform = [&] { steps.push_back("init"); };
    hooks.makeSoundDevice = [&] {
        steps.push_back("device");
        return std::make_unique<RecordingSoundDevice>();
    };
    hooks.loadWindow = [&](World& w) {
        steps.push_back("window");
        w.roster.Resize(443);
        w.soundDevice->Bind();
    };
    hooks.runLoop = [&](World& w) {
        steps.push_back("loop " + std::to_string(w.roster.Count()));
    };
    EXPECT_EQ(ProgramEntry(world, hooks), 0);
    EXPECT_EQ(steps, (std::vector<std::string>{"init", "device", "window", "loop 443"}));
    EXPECT_EQ(world.roster.Count(), 0);  // torn down
    EXPECT_EQ(world.soundDevice, nullptr);
}

TEST(World, ProgramEntryTearsDownWhenTheLoopFails) {
    World world;
    ProgramHooks hooks;
    hooks.loadWindow = [](World& w) { w.roster.Resize(3); };
    hooks.runLoop = [](World&) { throw std::runtime_error("loop failed"); };
    EXPECT_THROW(ProgramEntry(world, hooks), std::runtime_error);
    EXPECT_EQ(world.roster.Count(), 0);
}

TEST(World, MachineIdentityIsNeverEmpty) {
    World world;
    ReadDiskInfo(world);
    EXPECT_FALSE(MachineIdentity(world.diskInfo).empty());
    EXPECT_EQ(MachineIdentity(world.diskInfo), world.diskInfo.model + world.diskInfo.serial);
}

}  // namespace
}  // namespace lc
