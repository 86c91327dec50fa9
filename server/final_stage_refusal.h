#pragma once
// The answer to a request that the final stage of the game closes (the talent list, the
// battlefield search).
#include "core/world.h"
#include "protocol/wire_messages.h"

namespace lc {

inline DisplayText FinalStageRefusal(const WorldState& world) {
    return DisplayText{world.profile.GetTitle() + "已经进入最后决战阶段，无法操作此项！"};
}

}  // namespace lc
