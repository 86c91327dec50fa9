#include "core/game_entity.h"

#include "platform/runtime_error.h"

namespace lc {

int GameEntity::GetEquipmentAt(const std::vector<int>& list, int position) {
    if (list.empty()) return 0;
    return GetListAt(list, position);
}

void GameEntity::SetEquipmentAt(std::vector<int>& list, int value, int position) {
    if (list.empty()) {
        list.push_back(value);
        return;
    }
    SetListAt(list, value, position);
}

void GameEntity::SetListAt(std::vector<int>& list, int value, int position) {
    if (position < 1) position = 1;
    if (position > static_cast<int>(list.size())) RaiseIndexError(position, static_cast<long>(list.size()));
    list[position - 1] = value;
}

int GameEntity::GetListAt(const std::vector<int>& list, int position) {
    if (position < 1) position = 1;
    if (position > static_cast<int>(list.size())) RaiseIndexError(position, static_cast<long>(list.size()));
    return list[position - 1];
}

void GameEntity::SetKeyItemAt(int value, int position) {
    if (keyItems_.empty()) ResizeKeyItems(1, false);
    SetListAt(keyItems_, value, position);
}

void GameEntity::ResizeKeyItems(int size, bool keep) {
    if (size <= 0) {
        keyItems_.clear();
        return;
    }
    if (!keep) keyItems_.assign(size, 0);
    else keyItems_.resize(size, 0);
}

}  // namespace lc
