/*
 * Checks a recruiting visit under the world lock: refuses on the general limit or the
 * spirit-in-the-wilderness rule, otherwise pays the fee and builds RecruitVisit; the refusal or
 * the send happens only after the lock is released.
 */
#include "actions/recruiting.h"

#include "actions/action_feedback.h"
#include "shell/connection_failure.h"
#include "core/game.h"
#include "data/map_grid.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

constexpr int kSpiritCategory = 3;

}  // namespace

// Integer division drops the remainder: a score of 450 gives 3 + 2 = 5, and 199 gives 3.
int RecruitLimit(int score) { return 3 + score / 200; }

void RecruitNewGeneral(Game& game, int p) {
    std::string refusal, message;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        // A position outside ownGenerals returns silently, with no sound and no text.
        if (!world.ownGenerals.Contains(p)) return;
        GameProfile& profile = world.profile;
        if (profile.GetGeneralCount() >= RecruitLimit(profile.GetScore())) {
            refusal = "你的临战经验积累太少，暂时不能招贤纳士！";
        } else {
            // The rank and fame sums cover every own general, not only the visitor at p.
            int rankSum = 0, fameSum = 0;
            bool leadsSpirit = false;
            for (const GameEntity& g : world.ownGenerals) {
                rankSum += g.GetLevel();
                fameSum += g.GetFame();
                leadsSpirit = leadsSpirit || g.GetCategory() == kSpiritCategory;
            }
            const MapCell* here = CellAt(world.mapGrid, profile.GetMapX(), profile.GetMapY());
            if (leadsSpirit && here != nullptr && IsWilderness(*here)) {
                refusal = "你已经拥有了最强的战士，还到这里来找什么？！";
            } else {
                // Gold is lowered locally before the send, and the message carries the gold left
                // after the fee.
                profile.SetGold(profile.GetGold() - kRecruitFee);
                message = WriteMessage(
                    RecruitVisit{world.ownGenerals[p].GetId(), profile.GetGold(), rankSum, fameSum});
            }
        }
    }
    if (!refusal.empty())
        RefuseWithText(game, refusal);
    else
        SendToServer(game, message);
}

}  // namespace lc
