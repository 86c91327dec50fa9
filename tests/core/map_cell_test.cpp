#include <gtest/gtest.h>

#include <vector>

#include "core/map_cell.h"
#include "platform/runtime_error.h"

namespace lc {
namespace {

MapCell CellWithGround(std::vector<int> codes) {
    MapCell cell;
    for (int code : codes) cell.InsertGroundItem(code);
    return cell;
}

TEST(MapCell, BlankCellReadsZeroEverywhere) {
    MapCell cell;
    EXPECT_EQ(cell.GetName(), "");
    EXPECT_EQ(cell.GetDefence(), 0);
    EXPECT_EQ(cell.GetProvince(), 0);
    EXPECT_EQ(cell.GetOwner(), 0);
    EXPECT_EQ(cell.GetToll(), 0);
    EXPECT_EQ(cell.GetCellValue(), 0);
    EXPECT_EQ(cell.GetStockCodeAt(1), 0);
    EXPECT_EQ(cell.GetGroundItemCount(), 0);
}

TEST(MapCell, GetAtFollowsTheListRules) {
    MapCell three = CellWithGround({11001, 22002, 30003});
    for (int code : {4443334, 544, 0}) three.InsertStockCode(code);
    EXPECT_EQ(three.GetGroundItemAt(0), 11001);
    EXPECT_EQ(three.GetGroundItemAt(), 11001);
    EXPECT_EQ(three.GetGroundItemAt(3), 30003);
    EXPECT_EQ(three.GetStockCodeAt(0), 4443334);
    // Any position on an empty list reads 0, even one that would be fatal on a full list.
    const MapCell empty;
    for (int position : {-5, 0, 1, 9}) EXPECT_EQ(empty.GetGroundItemAt(position), 0) << position;
    for (int position : {-1, 4, 100}) {
        EXPECT_THROW(three.GetGroundItemAt(position), RuntimeError) << position;
        EXPECT_THROW(three.GetStockCodeAt(position), RuntimeError) << position;
    }
}

TEST(MapCell, InsertFollowsTheListRules) {
    struct Case {
        int position;
        std::vector<int> expected;
    } cases[] = {
        {0, {1, 2, 9}},   // append
        {3, {1, 2, 9}},   // count + 1 appends too
        {1, {9, 1, 2}},   // front
        {2, {1, 9, 2}},
        {4, {1, 2}},      // count + 2: unchanged
        {-1, {1, 2}},     // negative: unchanged
    };
    for (const Case& c : cases) {
        MapCell cell = CellWithGround({1, 2});
        cell.InsertGroundItem(9, c.position);
        EXPECT_EQ(cell.GroundItems(), c.expected) << "position " << c.position;
        MapCell stock;
        stock.InsertStockCode(1);
        stock.InsertStockCode(2);
        stock.InsertStockCode(9, c.position);
        EXPECT_EQ(stock.StockCodes(), c.expected) << "stock position " << c.position;
    }
}

TEST(MapCell, RemoveFollowsTheListRules) {
    struct Case {
        int position, count, removed;
        std::vector<int> left;
    } cases[] = {
        {2, 10, 2, {7}},        // cut to the end of the list
        {4, 1, 0, {7, 8, 9}},   // past the end
        {0, 0, 1, {8, 9}},      // position 0 and count 0 stand for 1
        {3, 1, 1, {7, 8}},
        {-1, 1, 0, {7, 8, 9}},
        {1, -2, 0, {7, 8, 9}},
    };
    for (const Case& c : cases) {
        MapCell cell = CellWithGround({7, 8, 9});
        EXPECT_EQ(cell.RemoveGroundItem(c.position, c.count), c.removed) << c.position << "," << c.count;
        EXPECT_EQ(cell.GroundItems(), c.left) << c.position << "," << c.count;
    }
    MapCell cell = CellWithGround({7, 8, 9});
    EXPECT_EQ(cell.RemoveGroundItem(), 1);
    EXPECT_EQ(cell.GroundItems(), (std::vector<int>{8, 9}));
}

TEST(MapCell, CloneIsIndependentOfItsSource) {
    auto source = std::make_unique<MapCell>(CellWithGround({11001}));
    source->SetName("成都");
    source->InsertStockCode(4443334);
    MapCell clone = source->Clone();
    clone.InsertGroundItem(22002);
    clone.SetName("江陵");
    EXPECT_EQ(source->GroundItems(), std::vector<int>{11001});
    EXPECT_EQ(source->GetName(), "成都");
    source->Destroy();
    source.reset();
    EXPECT_EQ(clone.GroundItems(), (std::vector<int>{11001, 22002}));
    EXPECT_EQ(clone.GetStockCodeAt(1), 4443334);
}

TEST(MapCell, DestroyLeavesABlankCell) {
    MapCell cell = CellWithGround({1, 2});
    cell.SetName("成都");
    cell.SetOwner(3);
    cell.Destroy();
    EXPECT_EQ(cell, MapCell());
}

}  // namespace
}  // namespace lc
