#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/cell_information.h"
#include "core/game.h"
#include "data/map_grid.h"
#include "app/set_up_game_data.h"
#include "platform/headless_platform.h"
#include "support/temp_folder.h"

namespace lc {
namespace {

using Sounds = std::vector<std::string>;

// A client whose player (index 1) stands at 建宁 (1, 2) with 500 gold.
class CellInformation : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpGameData(game.world);
        game.world.localPlayer.playerId = 1;
        game.world.profile.SetMapX(1);
        game.world.profile.SetMapY(2);
        game.world.localPlayer.cellX = 1;
        game.world.localPlayer.cellY = 2;
        game.world.profile.SetGold(500);
        SetArmyPower(300);
        window().AddItem(Control::MoveList, "旧的一行");
        window().SetEnabled(Control::MoveList, false);
    }
    WindowModel& window() { return host.window; }
    // With no generals the army power is the score div 30.
    void SetArmyPower(int power) { game.world.profile.SetScore(power * 30); }
    Sounds TakeSounds() {
        Sounds names;
        for (const auto& path : host.audio.effects) names.push_back(path.stem().string());
        host.audio.effects.clear();
        return names;
    }
    std::vector<std::string> MoveListLines() {
        std::vector<std::string> lines;
        for (int row = 0; row < window().ItemCount(Control::MoveList); ++row)
            lines.push_back(window().ItemText(Control::MoveList, row));
        return lines;
    }
    int Gold() { return game.world.profile.GetGold(); }
    int Position() { return game.world.profile.GetMapX() * 10 + game.world.profile.GetMapY(); }
    int LookedAt() { return game.world.localPlayer.cellX * 10 + game.world.localPlayer.cellY; }

    testing::TempFolder folder;
    HeadlessPlatform host{folder.Path()};
    Game game{host.platform};
};

TEST_F(CellInformation, MoveShowsTheCellAndPaysTheServersToll) {
    struct Case {
        const char* name;
        const char* message;
        int armyPower;
        int gold;
        const char* lowTollSteps;  // as left by the move request
        int goldAfter;
        Sounds sounds;
        const char* line;
    };
    const Case cases[] = {
        {"FreeCity", "ss14     0    60    60 15", 300, 500, "", 500, {"move"}, "梓潼：城防15，过路费60两黄金，"},
        {"OwnCity", "ss13     1    80    90 80我_占领", 300, 500, "", 500, {"move"}, "成都：城防80，过路费80两黄金，我_占领"},
        {"DefenceFortyNine", "ss13     2    80    90 49乙_占领", 300, 500, "", 500, {"move"}, "成都：城防49，过路费80两黄金，乙_占领"},
        {"ArmyPowerFifty", "ss13     2    80    90 50乙_占领", 50, 500, "", 500, {"move"}, "成都：城防50，过路费80两黄金，乙_占领"},
        {"FullToll", "ss13     2    80    90 50乙_占领", 51, 500, "", 420, {"move", "money"}, "成都：城防50，过路费80两黄金，乙_占领"},
        {"TollCappedAtGold", "ss13     2    80    90 50乙_占领", 51, 30, "", 0, {"move", "money"}, "成都：城防50，过路费80两黄金，乙_占领"},
        // Nothing is paid, so no coin is heard.
        {"NoGoldLeft", "ss13     2    80    90 50乙_占领", 51, 0, "", 0, {"move"}, "成都：城防50，过路费80两黄金，乙_占领"},
        {"LastCheapStepUsedUp", "ss13     2    80    90 50乙_占领", 300, 500, "0", 420, {"move", "money"}, "成都：城防50，过路费80两黄金，乙_占领"},
        {"CheapStepLeft", "ss13     2    80    90 50乙_占领", 300, 500, "1", 499, {"move", "money"}, "成都：城防50，过路费80两黄金，乙_占领"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetArmyPower(c.armyPower);
        game.world.profile.SetGold(c.gold);
        game.world.lowTollSteps = c.lowTollSteps;
        window().SetEnabled(Control::SelectionList, true);
        window().SetFocus(Control::DisplayBox);
        HandleCellInformation(game, c.message);
        EXPECT_EQ(Gold(), c.goldAfter);
        EXPECT_EQ(TakeSounds(), c.sounds);
        EXPECT_EQ(MoveListLines(), std::vector<std::string>{c.line});
        EXPECT_TRUE(window().Enabled(Control::MoveList));
        EXPECT_EQ(window().Current(Control::MoveList), 0);
        EXPECT_EQ(window().Focus(), Control::MoveList);
        EXPECT_FALSE(window().Enabled(Control::SelectionList));
        const int cell = c.message[2] * 10 + c.message[3] - '0' * 11;
        EXPECT_EQ(Position(), cell);
        EXPECT_EQ(LookedAt(), cell);
        EXPECT_EQ(game.world.localPlayer.busy, 0);
        game.world.profile.SetMapX(1);
        game.world.profile.SetMapY(2);
    }
}

TEST_F(CellInformation, MoveUpdatesTheCopyOfTheCell) {
    HandleCellInformation(game, "ss13     2    75    33123乙_占领");
    const MapCell& cell = game.world.mapGrid[1][3];
    EXPECT_EQ(cell.GetOwner(), 2);
    EXPECT_EQ(cell.GetToll(), 75);
    EXPECT_EQ(cell.GetCellValue(), 33);
    EXPECT_EQ(cell.GetDefence(), 123);
    EXPECT_EQ(cell.GetName(), "成都");
}

TEST_F(CellInformation, LookShowsTheCellWithoutMovingOrPaying) {
    SetArmyPower(300);
    HandleCellInformation(game, "tt23     2    60    80 90乙_占领");
    EXPECT_EQ(TakeSounds(), Sounds{"change"});
    EXPECT_EQ(Gold(), 500);
    EXPECT_EQ(Position(), 12);
    EXPECT_EQ(LookedAt(), 23);
    EXPECT_EQ(game.world.mapGrid[2][3].GetOwner(), 2);
    EXPECT_EQ(game.world.mapGrid[2][3].GetDefence(), 90);
    EXPECT_EQ(MoveListLines(), std::vector<std::string>{"汉中：城防90，过路费60两黄金，乙_占领"});
    EXPECT_EQ(window().Focus(), Control::MoveList);
}

// An answer that does not read changes nothing: no cell, position, gold, sound or line.
TEST_F(CellInformation, MalformedAnswersAreDropped) {
    const MapGrid gridBefore = game.world.mapGrid;
    const char* messages[] = {
        "ss93     2    80    90 50乙_占领",  // column off the board
        "ss17     2    80    90 50乙_占领",  // row off the board
        "ss03     2    80    90 50乙_占领",
        "ss13     2    80    90",            // defence cut short
        "ss1",
        "ss",
        "tt13    -2    80    90 50",         // negative owner
        "ss13     x    80    90 50",
        "uu13     2    80    90 50",         // not a cell answer
        "",
    };
    for (const char* message : messages) {
        SCOPED_TRACE(message);
        HandleCellInformation(game, message);
        EXPECT_EQ(TakeSounds(), Sounds{});
        EXPECT_EQ(Gold(), 500);
        EXPECT_EQ(Position(), 12);
        EXPECT_EQ(LookedAt(), 12);
        EXPECT_EQ(MoveListLines(), std::vector<std::string>{"旧的一行"});
        EXPECT_FALSE(window().Enabled(Control::MoveList));
        EXPECT_TRUE(game.world.mapGrid == gridBefore);
    }
}

}  // namespace
}  // namespace lc
