#pragma once
// The whole state of one running instance, client or server. One World per instance, so that
// a test process can hold a server and several clients side by side.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/disk_info.h"
#include "core/game_entity.h"
#include "core/game_profile.h"
#include "core/map_cell.h"
#include "core/part_name_list.h"
#include "core/player_record.h"
#include "core/server_state.h"
#include "core/thread_tracker.h"
#include "core/turn_outcome.h"
#include "platform/array1.h"
#include "platform/sound_device.h"
#include "platform/thread.h"

namespace lc {

using TextArray = Array1<std::string>;

// The widest player table a snapshot holds (indices are six digits there; five keep a margin).
inline constexpr int kMaxPlayerRecords = 99999;
using EntityArray = Array1<GameEntity>;

// The values of the world, in declaration order; a new WorldState holds the construction
// values. Kept apart from the lock and the thread bookkeeping so that it can be rebuilt whole.
struct WorldState {
    PlayerRecord localPlayer;
    DiskInfo diskInfo;
    std::unique_ptr<SoundDevice> soundDevice;
    GameProfile profile;
    int listMode = 0;
    std::string savedNickname;
    TextArray schoolNames;
    TextArray emoteSounds;
    TextArray emoteTexts;
    TextArray factionNames;
    TextArray proclamations;
    TextArray weaponClassNames;
    Array1<PartNameList> weaponPartNames = Array1<PartNameList>(10);  // classes 8-10 stay blank
    TextArray armourPartNames = TextArray(10);
    TextArray formNames;
    Array1<int> lordIds;
    TextArray provinceNames;
    TextArray gradeNames;
    TextArray bannedWords;
    GameEntity comboTracker;
    Array1<Array1<MapCell>> mapGrid = {Array1<MapCell>(1)};  // [x][y]; 1 by 1 until set-up
    EntityArray roster;
    EntityArray weaponTable;
    EntityArray armourTable;
    EntityArray moveTable;
    EntityArray skillTable;
    EntityArray itemTable;
    EntityArray beastAttackTable;
    EntityArray banditKindTable;
    SoundBank voiceBankA;
    SoundBank voiceBankB;
    SoundBank actionBankA;
    SoundBank actionBankB;
    SoundBank hitBankA;
    SoundBank hitBankB;
    ServerState serverState;
    Array1<PlayerRecord> playerTable;
    ThreadHandle saveThread;  // the last save thread the game timer started
    int gameClock = 0;
    int daytimeClock = 0;
    EntityArray enemyList;
    int logPage = 0;
    EntityArray ownGenerals;
    EntityArray ownItems;
    GameEntity currentTask;
    std::string lowTollSteps;
    int riddleTries = 0;
    int riddleX = 0;
    int riddleY = 0;
    std::string riddleQuestion;
    std::string riddleAnswer;
    std::string riddleStreak;
    int chosenGeneral = 0;
    // On a client: when its courting requests went out, so that none goes out that the server
    // would turn away after the fee was paid.
    AttemptLog courtingsSent;
    EntityArray beasts;
    GameEntity ownFighter;
    GameEntity blankEntity;  // never changed: the source of blank copies
    GameEntity enemyFighter;
    GameEntity ownAction;
    GameEntity enemyAction;
    GameEntity enemyWeapon;
    GameEntity enemyArmour;
    // The opponent's move of the next turn when it came while this client still staged the last.
    std::string heldPeerMove;
    // What the last turn of the duel settled.
    TurnOutcome turnOutcome;
    // The last duel lost before the opponent's report of its last turn came.
    std::optional<EndedDuel> endedDuel;
    int arenaGeneral = 0;
    EntityArray ownActionMenu;
    EntityArray enemyActionMenu;
    EntityArray foundScraps;
    std::string chosenServerAddress;
    Array1<Array1<int>> arenaChampions = {Array1<int>(4), Array1<int>(4), Array1<int>(4), Array1<int>(4)};
    std::string receivedText;
    std::string receivedFrom;
    std::string chatSender;
    std::string chatText;
    PlayerRecord playerTemplate;  // never changed: the source of new and reset player records
};

struct World : WorldState {
    // Holds the construction values with a silent, recording sound device; ConstructGlobals
    // builds it again with the device of the program.
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    // Awaits every thread still running before the state goes.
    ~World();

    // Guards the whole world state: whoever reads or writes it holds this lock, and nobody
    // waits on the network or a dialog while holding it.
    std::mutex worldMutex;
    // Message workers and the chat broadcast of a server; the save thread is saveThread.
    ThreadTracker workerThreads;
    // The most player records a server holds: the snapshot brings back no more, so first
    // contact never makes more (tests lower it).
    int maxPlayerRecords = kMaxPlayerRecords;
};

// Gives every global its construction value, in declaration order, with soundDevice the given
// device (created, not yet bound); without one, a silent recording device.
void ConstructGlobals(World& world, std::unique_ptr<SoundDevice> soundDevice = nullptr);

// Releases every global. Threads still running (the save thread, message workers, the chat
// broadcast) are awaited first, without the lock held; no new ones start afterwards until
// ConstructGlobals. Sound buffers are released before the device that made them.
void DestroyGlobals(World& world);

// Waits at most ms for the last save thread; true when none is running.
bool WaitForSaveThread(const World& world, int ms);

// Reads the machine's disk identity into diskInfo.
void ReadDiskInfo(World& world);

// The process entry: constructs the world, loads the main window (whose "created" event runs
// the start-up sequence), runs the message loop until the window is gone, and destroys the
// world on the way out, also when the loop ends with an exception. Returns 0.
struct ProgramHooks {
    std::function<void()> initialisePlatform;                   // may be empty
    std::function<std::unique_ptr<SoundDevice>()> makeSoundDevice;  // may be empty
    std::function<void(World&)> loadWindow;
    std::function<void(World&)> runLoop;
};
int ProgramEntry(World& world, const ProgramHooks& hooks);

}  // namespace lc
