#pragma once
// GameEntity: the one record of every entity of the game (generals, equipment, actions,
// tasks, scraps, the combo tracker). What a field means depends on the table that holds the
// record. A record is a value: copies share nothing.
#include <string>
#include <vector>

#include "core/int_list.h"
#include "platform/sound_device.h"

namespace lc {

class GameEntity {
public:
    // A deep copy. Copy construction and assignment do the same; Clone names it where the
    // rules speak of cloning.
    GameEntity Clone() const { return *this; }
    // Releases the record's texts and lists and zeroes it: the record reads as fresh.
    void Destroy() { *this = GameEntity(); }

#define LC_TEXT_FIELD(Name, member)                            \
    std::string Get##Name() const { return member; }           \
    void Set##Name(const std::string& value) { member = value; }
#define LC_INT_FIELD(Name, member)                \
    int Get##Name() const { return member; }      \
    void Set##Name(int value) { member = value; }

    LC_TEXT_FIELD(Name, name_)
    LC_TEXT_FIELD(Description, description_)
    LC_INT_FIELD(Id, id_)
    LC_INT_FIELD(ListPosition, listPosition_)
    LC_INT_FIELD(KindCode, kindCode_)
    LC_INT_FIELD(Rarity, rarity_)
    LC_INT_FIELD(DeathCount, deathCount_)
    LC_INT_FIELD(Price, price_)
    LC_INT_FIELD(MapX, mapX_)
    LC_INT_FIELD(MapY, mapY_)
    LC_INT_FIELD(Engagement, engagement_)
    LC_INT_FIELD(HitWork, hitWork_)
    LC_INT_FIELD(HitValue, hitValue_)
    LC_INT_FIELD(TroopRestore, troopRestore_)
    LC_INT_FIELD(ExtraActions, extraActions_)
    LC_INT_FIELD(SoundSlot, soundSlot_)
    LC_TEXT_FIELD(SoundName, soundName_)
    LC_INT_FIELD(MoveSoundSlot, moveSoundSlot_)

    // Loads one of an action's two sounds into a bank slot and records slot and name: kind 1
    // (or 0) the travelling sound (MoveSoundName, "move" when empty), kind 5 the clash sound
    // (SoundName, "man" when empty); other kinds load nothing. A slot of 0 or less is the bank's
    // last; a slot past the bank is the fatal index error. The file is folder/name.extension
    // under the program's directory, folder "sounds" and extension "wav" when empty; a missing
    // file leaves the slot silent and is not reported.
    void LoadEntitySounds(SoundDevice& device, SoundBank& bank, int kind, int slot,
                          const std::string& folder = "", const std::string& extension = "");

    LC_TEXT_FIELD(MoveSoundName, moveSoundName_)
    LC_INT_FIELD(ShoutSlot, shoutSlot_)
    LC_INT_FIELD(RoarSlot, roarSlot_)
    LC_INT_FIELD(YellSlot, yellSlot_)
    LC_INT_FIELD(DieSlot, dieSlot_)
    LC_INT_FIELD(Fame, fame_)
    LC_INT_FIELD(Series, series_)
    LC_INT_FIELD(Category, category_)
    LC_INT_FIELD(Command, command_)
    LC_INT_FIELD(Nemesis, nemesis_)
    LC_INT_FIELD(Companion, companion_)
    LC_INT_FIELD(Hp, hp_)
    LC_INT_FIELD(MaxHp, maxHp_)
    LC_INT_FIELD(Learning, learning_)
    LC_INT_FIELD(Force, force_)
    LC_INT_FIELD(GeneralDefence, generalDefence_)
    LC_INT_FIELD(Strategy, strategy_)
    LC_INT_FIELD(TroopDefence, troopDefence_)
    LC_INT_FIELD(Speed, speed_)
    LC_INT_FIELD(SuccessRate, successRate_)
    LC_INT_FIELD(Loyalty, loyalty_)
    LC_INT_FIELD(Prestige, prestige_)
    LC_INT_FIELD(ArmourPiercing, armourPiercing_)
    LC_INT_FIELD(Status, status_)
    LC_INT_FIELD(Morale, morale_)
    LC_INT_FIELD(Level, level_)
    LC_INT_FIELD(Faction, faction_)
    LC_INT_FIELD(Score, score_)
    LC_INT_FIELD(Merit, merit_)
    LC_INT_FIELD(Owner, owner_)
    LC_INT_FIELD(Troops, troops_)
    LC_INT_FIELD(MoveCount, moveCount_)
    LC_INT_FIELD(Area, area_)
    LC_INT_FIELD(Poison, poison_)
    LC_INT_FIELD(Paralysis, paralysis_)
    LC_INT_FIELD(Stun, stun_)
    LC_INT_FIELD(Confusion, confusion_)
    LC_INT_FIELD(Heal, heal_)
    LC_INT_FIELD(ForceChange, forceChange_)
    LC_INT_FIELD(StrategyChange, strategyChange_)
    LC_INT_FIELD(MoveSoundType, moveSoundType_)
    LC_INT_FIELD(SkillRange, skillRange_)
#undef LC_TEXT_FIELD
#undef LC_INT_FIELD

    // The four lists. Positions are 1-based; callers keep positions within 1..count, and a
    // position that arrives from a message, a file or a web page is checked by its caller
    // before it reaches these: an index fault here is the fatal run-time error.

    // Weapons and Armours: an empty list reads 0; a position below 1 reads position 1.
    int GetWeaponAt(int position = 0) const { return GetEquipmentAt(weapons_, position); }
    int GetArmourAt(int position = 0) const { return GetEquipmentAt(armours_, position); }
    // An empty list takes the value as its one element, whatever the position.
    void SetWeaponAt(int value, int position = 0) { SetEquipmentAt(weapons_, value, position); }
    void SetArmourAt(int value, int position = 0) { SetEquipmentAt(armours_, value, position); }

    // Skills and KeyItems: a position below 1 reads position 1; an empty list is a fault.
    int GetSkillAt(int position = 0) const { return GetListAt(skills_, position); }
    int GetKeyItemAt(int position = 0) const { return GetListAt(keyItems_, position); }
    // An empty KeyItems list first becomes one element 0.
    void SetKeyItemAt(int value, int position = 0);

    // Insert at position (0: append); an impossible position changes nothing.
    void InsertWeapon(int value, int position = 0) { IntListInsert(weapons_, value, position); }
    void InsertArmour(int value, int position = 0) { IntListInsert(armours_, value, position); }
    void InsertSkill(int value, int position = 0) { IntListInsert(skills_, value, position); }
    void InsertKeyItem(int value, int position = 0) { IntListInsert(keyItems_, value, position); }

    // Removes up to count elements from position (0 counts as 1); returns how many went.
    int RemoveSkill(int position = 0, int count = 0) { return IntListRemove(skills_, position, count); }

    int GetWeaponCount() const { return static_cast<int>(weapons_.size()); }
    int GetArmourCount() const { return static_cast<int>(armours_.size()); }
    int GetSkillCount() const { return static_cast<int>(skills_.size()); }
    int GetKeyItemCount() const { return static_cast<int>(keyItems_.size()); }

    // Exactly size elements (none when size <= 0); keep preserves the leading old ones.
    void ResizeKeyItems(int size, bool keep = false);

    // Read-only views for tests and snapshots.
    const std::vector<int>& Weapons() const { return weapons_; }
    const std::vector<int>& Armours() const { return armours_; }
    const std::vector<int>& Skills() const { return skills_; }
    const std::vector<int>& KeyItems() const { return keyItems_; }

    bool operator==(const GameEntity&) const = default;

private:
    static int GetEquipmentAt(const std::vector<int>& list, int position);
    static void SetEquipmentAt(std::vector<int>& list, int value, int position);
    static int GetListAt(const std::vector<int>& list, int position);
    static void SetListAt(std::vector<int>& list, int value, int position);

    std::string name_, description_, soundName_, moveSoundName_;
    int id_ = 0, listPosition_ = 0, kindCode_ = 0, rarity_ = 0, deathCount_ = 0, price_ = 0;
    int mapX_ = 0, mapY_ = 0, engagement_ = 0, hitWork_ = 0, hitValue_ = 0, troopRestore_ = 0;
    int extraActions_ = 0, soundSlot_ = 0, moveSoundSlot_ = 0;
    int shoutSlot_ = 0, roarSlot_ = 0, yellSlot_ = 0, dieSlot_ = 0, fame_ = 0, series_ = 0;
    int category_ = 0, command_ = 0, nemesis_ = 0, companion_ = 0, hp_ = 0, maxHp_ = 0;
    int learning_ = 0, force_ = 0, generalDefence_ = 0, strategy_ = 0, troopDefence_ = 0;
    int speed_ = 0, successRate_ = 0, loyalty_ = 0, prestige_ = 0, armourPiercing_ = 0;
    int status_ = 0, morale_ = 0, level_ = 0, faction_ = 0, score_ = 0, merit_ = 0;
    int owner_ = 0, troops_ = 0, moveCount_ = 0, area_ = 0, poison_ = 0, paralysis_ = 0;
    int stun_ = 0, confusion_ = 0, heal_ = 0, forceChange_ = 0, strategyChange_ = 0;
    int moveSoundType_ = 0, skillRange_ = 0;
    std::vector<int> weapons_, armours_, skills_, keyItems_;
};

}  // namespace lc
