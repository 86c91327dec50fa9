/*
 * Tests roster ids, the fixed-width text record that holds a general's eight snapshot fields, and
 * the keys that carry the roster fifty records at a time. Formatting clamps values that are too
 * wide into their field. Parsing refuses any record that is malformed or out of range. A key's
 * number fixes its first id, so the test restores a whole roster by applying each key's records by
 * id.
 */
#include <gtest/gtest.h>

#include <string>

#include "roster/general_derivation.h"
#include "roster/general_snapshot.h"
#include "roster/roster_id.h"

namespace lc {
namespace {

// Roster ids run from 1 to 443; zero, negatives and anything from 444 up are refused.
TEST(RosterId, OnlyOneTo443) {
    for (int id : {1, 14, 443}) EXPECT_TRUE(IsRosterId(id)) << id;
    for (int id : {0, -1, 444, 999, -443}) EXPECT_FALSE(IsRosterId(id)) << id;
}

TEST(GeneralSnapshotRecord, RoundTripsTheEightFields) {
    const GeneralSnapshot cases[] = {
        {0, 85, 10000, 1, 2, 0, 0, 0},
        {123456, 120, 12000, 100, 28, 8, 6, 9},
        {7, 0, 0, 77, 3, 1, 1, 1},
    };
    for (const auto& s : cases) {
        const std::string record = FormatGeneralSnapshot(s);
        ASSERT_EQ(record.size(), static_cast<size_t>(kSnapshotRecordWidth));
        EXPECT_EQ(ParseGeneralSnapshot(record), s) << record;
    }
    // Fields are 6, 3, 5, 3 and 3 characters wide, then three one-digit columns, 23 characters in
    // all, each number right-aligned with spaces.
    EXPECT_EQ(FormatGeneralSnapshot({3, 85, 10000, 1, 2, 4, 5, 1}), "     3 8510000  1  2451");
}

TEST(GeneralSnapshotRecord, ValuesTooWideAreHeldAtTheFieldLimit) {
    const std::string record = FormatGeneralSnapshot({1234567, 1000, 123456, 5, 5, 3, 3, 12});
    ASSERT_EQ(record.size(), static_cast<size_t>(kSnapshotRecordWidth));
    // A value too wide for its field becomes all nines: 1234567 becomes 999999, 1000 becomes 999,
    // 123456 becomes 99999, and 12 in a one-digit column becomes 9.
    EXPECT_EQ(record, "99999999999999  5  5339");
    const std::string negative = FormatGeneralSnapshot({0, -100, -5, 1, 1, 0, 0, -1});
    // A negative value keeps its minus sign within the width, so -100 becomes -99, but -1 in the
    // last one-digit column becomes 0.
    EXPECT_EQ(negative, "     0-99   -5  1  1000");
}

TEST(GeneralSnapshotRecord, RefusesBadRecords) {
    const std::string good = "     3 8510000  1  2451";
    ASSERT_TRUE(ParseGeneralSnapshot(good));
    const char* bad[] = {
        "",
        "     3 8510000  1  245",      // one short
        "     3 8510000  1  24511",    // one long
        "     x 8510000  1  2451",     // non-numeric owner
        "     3 8510000  1  2 51",     // blank map x
        "     3 85100 0  1  2451",     // space inside a field
        "    -3 8510000  1  2451",     // negative owner
        "     3 8510000  0  2451",     // weapon 0
        "     3 8510000101  2451",     // weapon above 100
        "     3 8510000  1 29451",     // armour above 28
        "     3 8510000  1  2951",     // map x 9
        "     3 8510000  1  2471",     // map y 7
        "     3 8510000  1  2401",     // a column without a row
        "     3 8510000  1  2-51",     // negative map x
    };
    // A good record is exactly the width, with no blanks inside a field. Owner and map x are not
    // negative, weapon is in 1..100 and armour at most 28. Map x and y are both zero or both set.
    for (const char* record : bad) EXPECT_FALSE(ParseGeneralSnapshot(record)) << '[' << record << ']';
}

TEST(GeneralSnapshotKeys, NineKeysForTheRosterAndTheirRoundTrip) {
    Array1<GameEntity> roster;
    SetUpRoster(roster);
    // With 443 ids at 50 records a key there are nine keys, and the ninth holds only 43 records,
    // ids 401 to 443.
    EXPECT_EQ(SnapshotKeyCount(roster.Count()), 9);
    EXPECT_EQ(SnapshotKeyName(9), "z9");
    roster[443].SetOwner(12);
    roster[443].SetHp(7);
    roster[443].SetMapX(3);
    roster[443].SetMapY(4);
    roster[443].SetWeaponAt(66, 0);
    roster[401].SetDeathCount(2);

    Array1<GameEntity> restored;
    SetUpRoster(restored);
    for (int key = 1; key <= 9; ++key) {
        const std::string value = FormatSnapshotKey(roster, key);
        EXPECT_EQ(value.size(), static_cast<size_t>((key < 9 ? 50 : 43) * kSnapshotRecordWidth));
        const auto records = ParseSnapshotKey(key, value);
        ASSERT_TRUE(records) << key;
        // Key k begins at id (k-1)*50+1, for example key 9 at 401.
        EXPECT_EQ(records->front().first, (key - 1) * 50 + 1);
        for (const auto& [id, record] : *records) ApplyGeneralSnapshot(restored[id], record);
    }
    for (int id = 1; id <= kRosterSize; ++id) EXPECT_EQ(restored[id], roster[id]) << id;
}

TEST(GeneralSnapshotKeys, RefusesKeysThatReachOutsideTheRoster) {
    Array1<GameEntity> roster;
    SetUpRoster(roster);
    const std::string record = FormatGeneralSnapshot(TakeGeneralSnapshot(roster[1]));
    std::string fifty;
    for (int k = 0; k < 50; ++k) fifty += record;
    EXPECT_TRUE(ParseSnapshotKey(8, fifty));
    // Fifty records in key 9 would run from id 401 to 450, past the roster.
    EXPECT_FALSE(ParseSnapshotKey(9, fifty));           // ids 444..450
    EXPECT_FALSE(ParseSnapshotKey(10, record));         // id 451
    EXPECT_FALSE(ParseSnapshotKey(0, record));
    EXPECT_FALSE(ParseSnapshotKey(-3, record));
    EXPECT_FALSE(ParseSnapshotKey(1, fifty + record));  // 51 records
    EXPECT_FALSE(ParseSnapshotKey(1, record + "1"));    // not whole records
    EXPECT_FALSE(ParseSnapshotKey(1, record + "     x 8510000  1  2451"));
    // An empty value is a valid key with no records.
    const auto empty = ParseSnapshotKey(1, "");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

}  // namespace
}  // namespace lc
