#pragma once
// The six sound banks of the duels: voices and marching sounds, action sounds and hit sounds,
// each twice (bank A for the player's side, bank B for the opponent's), read once at start-up.
namespace lc {

struct World;

// Fills the voice and action banks (already sized) and makes and fills the two hit banks,
// through the world's sound device. Every action of the move, skill, item and beast-attack
// tables records its two slots, the same in bank A and bank B. A missing file leaves its
// slot silent.
void LoadSoundBanks(World& world);

// The hit bank's layout. Weapon class c (1 to 7) and grade a (1 to 3): the weapon drawn
// ("pull" + c + "_" + a) and its strike ("hit" + c + "_" + a).
constexpr int kHitBankSlots = 100;
constexpr int PullSlot(int weaponClass, int grade) { return 10 * (grade - 1) + weaponClass; }
constexpr int StrikeSlot(int weaponClass, int grade) { return 30 + PullSlot(weaponClass, grade); }
// The clashes "hit_" + n (1 to 16), the armour sounds "cool_" + n (1 to 6), the blood
// "blood_" + n (1 to 3), the arrow hits (1 to 2).
constexpr int ClashSlot(int n) { return 60 + n; }
constexpr int ArmourSlot(int n) { return 80 + n; }
constexpr int BloodSlot(int n) { return 87 + n; }
constexpr int ArrowHitSlot(int n) { return 90 + n; }

}  // namespace lc
