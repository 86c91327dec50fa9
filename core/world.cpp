#include "core/world.h"

#include "platform/recording_sound_device.h"
#include "platform/system_info.h"

namespace lc {

namespace {

void ReleaseBank(SoundBank& bank) { bank.Clear(); }

}  // namespace

World::World() { soundDevice = std::make_unique<RecordingSoundDevice>(); }

World::~World() {
    workerThreads.StopAndJoin();
    saveThread.Join();
    // The banks go before the device that made them.
    for (SoundBank* bank : {&voiceBankA, &voiceBankB, &actionBankA, &actionBankB, &hitBankA, &hitBankB})
        ReleaseBank(*bank);
}

void ConstructGlobals(World& world, std::unique_ptr<SoundDevice> soundDevice) {
    std::lock_guard lock(world.worldMutex);
    static_cast<WorldState&>(world) = WorldState();
    world.soundDevice = soundDevice ? std::move(soundDevice) : std::make_unique<RecordingSoundDevice>();
    world.workerThreads.Restart();
}

void DestroyGlobals(World& world) {
    // Threads that still run use the state: let them finish before anything is released.
    world.workerThreads.StopAndJoin();
    world.saveThread.Join();
    std::lock_guard lock(world.worldMutex);
    for (SoundBank* bank : {&world.voiceBankA, &world.voiceBankB, &world.actionBankA, &world.actionBankB,
                            &world.hitBankA, &world.hitBankB})
        ReleaseBank(*bank);
    static_cast<WorldState&>(world) = WorldState();  // releases everything, the device last
}

bool WaitForSaveThread(const World& world, int ms) { return world.saveThread.Wait(ms); }

void ReadDiskInfo(World& world) {
    const DiskIdentity disk = ReadDiskIdentity();
    FillDiskInfo(world.diskInfo, disk.model, disk.serial);
}

int ProgramEntry(World& world, const ProgramHooks& hooks) {
    if (hooks.initialisePlatform) hooks.initialisePlatform();
    ConstructGlobals(world, hooks.makeSoundDevice ? hooks.makeSoundDevice() : nullptr);
    // The end-of-program routine: runs however the loop ends.
    struct Teardown {
        World& world;
        ~Teardown() { DestroyGlobals(world); }
    } teardown{world};
    if (hooks.loadWindow) hooks.loadWindow(world);
    if (hooks.runLoop) hooks.runLoop(world);
    return 0;
}

}  // namespace lc
