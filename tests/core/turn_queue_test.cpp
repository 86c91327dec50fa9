#include "core/turn_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lc {
namespace {

// One key with many items waiting holds up another key's first item by one of its own at most,
// and each key's items keep the order they came in, whenever the other key's come.
TEST(TurnQueue, KeysTakeTurnsAndEachKeepsItsOrder) {
    TurnQueue<std::string> queue;
    for (const char* item : {"a1", "a2", "a3", "a4"}) queue.Push("a", item);
    auto pop = [&] { return queue.Pop().value_or("-"); };
    EXPECT_EQ(pop(), "a1");
    queue.Push("b", "b1");
    queue.Push("b", "b2");
    queue.Push("c", "c1");
    std::vector<std::string> order;
    for (int k = 0; k < 5; ++k) order.push_back(pop());
    EXPECT_EQ(order, (std::vector<std::string>{"a2", "b1", "c1", "a3", "b2"}));
    queue.Push("c", "c2");
    EXPECT_EQ(queue.Count(), 2u);
    EXPECT_TRUE(queue.Any([](const std::string& item) { return item == "c2"; }));
    EXPECT_EQ(pop(), "a4");
    EXPECT_EQ(pop(), "c2");
    EXPECT_FALSE(queue.Pop());
    EXPECT_EQ(queue, TurnQueue<std::string>{});
}

// Items in two lanes, each taken from on its own: a key that has just had its turn in one lane
// comes after the other keys in both. Items taken out, from any lane, leave no turn behind.
TEST(TurnQueue, LanesShareTheKeysTurns) {
    TurnQueue<std::string, 2> queue;
    queue.Push("a", "a1", 0);
    queue.Push("a", "a2", 1);
    queue.Push("b", "b1", 1);
    EXPECT_EQ(*queue.Next(1), "a2");
    EXPECT_EQ(queue.Pop(0), "a1");
    EXPECT_EQ(*queue.Next(1), "b1");
    EXPECT_EQ(queue.Pop(1), "b1");
    EXPECT_EQ(queue.Next(0), nullptr);
    EXPECT_TRUE(queue.Empty(0));
    EXPECT_FALSE(queue.Pop(0));
    queue.Push("c", "c1", 1);
    queue.Push("c", "c2", 0);
    EXPECT_EQ(queue.RemoveIf([](const std::string& item) { return item == "a2" || item == "c2"; }), 2u);
    EXPECT_EQ(queue.Count(), 1u);
    EXPECT_TRUE(queue.Empty(0));
    EXPECT_EQ(queue.Pop(1), "c1");
    EXPECT_EQ(queue, (TurnQueue<std::string, 2>{}));
}

}  // namespace
}  // namespace lc
