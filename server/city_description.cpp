/*
 * Builds and sends the text about one cell. CityDescription writes the province, land price and
 * defence, then adds the occupier and those of his garrisoned generals who are still alive.
 * DescribeCity takes the world lock, drops a cell off the board, and answers with that text.
 */
#include "server/city_description.h"

#include <mutex>

#include "core/game.h"
#include "data/map_grid.h"
#include "platform/text.h"
#include "server/city_garrison.h"
#include "server/server_send.h"

namespace lc {

std::string CityDescription(const WorldState& world, int x, int y) {
    // The dereference relies on the board check DescribeCity makes before calling.
    const MapCell& cell = *CellAt(world.mapGrid, x, y);
    const int province = cell.GetProvince();
    const std::string provinceName = world.provinceNames.Contains(province) ? world.provinceNames[province] : "";
    std::string text = cell.GetName() + "：\r\n地处" + provinceName + "，地价" + Dec(LandPrice(cell)) + "两黄金，城防" +
                       Dec(cell.GetDefence()) + "。\r\n";
    const int owner = cell.GetOwner();
    // A free city, or one whose owner index has no record, ends the text after the defence line.
    if (owner < 1 || !world.playerTable.Contains(owner)) return text;
    text += world.playerTable[owner].nickname + "占领，守城将士为：\r\n";
    for (const int id : GarrisonOf(world, x, y)) {
        const GameEntity& general = world.roster[id];
        // Garrisoned generals whose owner is someone else, or whose stamina is below 1, are not
        // named.
        if (general.GetOwner() == owner && general.GetHp() >= 1) text += general.GetName() + "，";
    }
    return text;
}

void DescribeCity(Game& game, const std::string& replyAddress, int x, int y) {
    std::lock_guard lock(game.world.worldMutex);
    if (CellAt(game.world.mapGrid, x, y) == nullptr) return;
    SendTo(game, replyAddress, DisplayText{CityDescription(game.world, x, y)});
}

void AnswerCityDescriptionQuery(Game& game, const std::string& text, const std::string& sender) {
    if (const auto query = ReadMessage<CityDescriptionQuery>(text)) DescribeCity(game, sender, query->x, query->y);
}

}  // namespace lc
