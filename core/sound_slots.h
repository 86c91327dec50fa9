#pragma once
// The layout of the sound banks, shared by the table set-up that records slots in the records
// and the loader that fills the banks.
#include <string>

namespace lc {

constexpr int kVoiceCount = 46;
constexpr int kVoiceBankSize = 240;  // 46 voices of 5 clips, then 10 movement sounds
constexpr int kMarchSoundCount = 10;
constexpr int kHitBankSize = 100;
// Voices of the action banks: several plays of one action sound may overlap.
constexpr int kActionSoundVoices = 10;

// The five clips of a voice, in slot order.
enum class VoiceClip { Hey = 1, Shout, Roar, Yell, Die };

// Voice v's clip: slots 5v - 4 (hey) to 5v (die).
constexpr int VoiceSlot(int voice, VoiceClip clip) { return 5 * voice - 5 + static_cast<int>(clip); }
// Movement sound type t (0 to 9) sounds from slot 231 + t, which holds "move" + (t + 1).
constexpr int MarchSlot(int moveSoundType) { return kVoiceBankSize - kMarchSoundCount + 1 + moveSoundType; }
// Action n of a table that follows tables of `before` actions together: its travelling sound
// (kind 1) and its clash sound (kind 5).
constexpr int ActionTravelSlot(int before, int n) { return 2 * (before + n) - 1; }
constexpr int ActionClashSlot(int before, int n) { return 2 * (before + n); }

// "p" + v + "_hey" and so on, without the extension.
std::string VoiceClipName(int voice, VoiceClip clip);
// "move" + n for the movement sound n (1 to 10).
std::string MarchSoundName(int n);

}  // namespace lc
