// DistinctTexts: exact matching, order of adding, copies, and the cost of a
// full catalog's worth of entries.
#include "reelbook/app/distincttexts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

std::vector<std::string> entries(const DistinctTexts& list) { return {list.begin(), list.end()}; }

TEST(DistinctTexts, AnEntryIsADuplicateOnlyWhenItMatchesExactly) {
  DistinctTexts list;
  // A text inside another entry, or the other way round, is a text of its own.
  EXPECT_TRUE(list.add("Creamery"));
  EXPECT_TRUE(list.add("Cream"));
  EXPECT_TRUE(list.add("cream"));
  EXPECT_TRUE(list.add("Cream "));
  EXPECT_FALSE(list.add("Cream"));
  EXPECT_FALSE(list.add(std::string("Creamery")));
  EXPECT_TRUE(list.add("Cre"));

  EXPECT_EQ(entries(list), (std::vector<std::string>{"Creamery", "Cream", "cream", "Cream ", "Cre"}));
  EXPECT_TRUE(list.contains("Cream"));
  EXPECT_FALSE(list.contains("Crea"));
  EXPECT_EQ(list.at(1), "Cream");
}

TEST(DistinctTexts, TextsOfTheCodePageAndEmbeddedBytesCompareAsBytes) {
  DistinctTexts list;
  EXPECT_TRUE(list.add("Caf\xE9 Wha?"));
  EXPECT_TRUE(list.add("Cafe Wha?"));
  EXPECT_TRUE(list.add(std::string_view("A~B", 3)));  // the old separator is an ordinary byte now
  EXPECT_TRUE(list.add(std::string_view("A", 1)));
  EXPECT_FALSE(list.add("Caf\xE9 Wha?"));
  EXPECT_EQ(list.size(), 4u);
}

TEST(DistinctTexts, CopiesAndClearedListsStandOnTheirOwn) {
  DistinctTexts original;
  for (const char* text : {"Grateful Dead", "Phish", "moe."}) original.add(text);

  DistinctTexts copy(original);
  DistinctTexts assigned;
  assigned.add("something else");
  assigned = original;
  original.clear();
  EXPECT_TRUE(original.empty());
  EXPECT_TRUE(original.add("Phish"));

  for (DistinctTexts* list : {&copy, &assigned}) {
    EXPECT_TRUE(list->contains("Phish"));
    EXPECT_FALSE(list->add("moe."));
    EXPECT_TRUE(list->add("Widespread Panic"));
    EXPECT_EQ(entries(*list),
              (std::vector<std::string>{"Grateful Dead", "Phish", "moe.", "Widespread Panic"}));
  }

  DistinctTexts moved(std::move(copy));
  EXPECT_FALSE(moved.add("Grateful Dead"));
  EXPECT_EQ(moved.size(), 4u);
}

TEST(DistinctTexts, AFullCatalogOfDistinctTextsFillsInLinearTime) {
  // 32,767 records, each with its own artist, then every artist again.
  std::vector<std::string> texts;
  for (int i = 0; i < 32767; ++i) texts.push_back("Artist number " + std::to_string(i));

  auto start = std::chrono::steady_clock::now();
  DistinctTexts list;
  for (const std::string& text : texts) ASSERT_TRUE(list.add(text));
  for (const std::string& text : texts) ASSERT_FALSE(list.add(text));
  auto elapsed = std::chrono::steady_clock::now() - start;

  EXPECT_EQ(list.size(), 32767u);
  EXPECT_EQ(list.at(0), texts.front());
  EXPECT_EQ(list.at(32766), texts.back());
  // Scanning the list on every add takes seconds here; hashing, milliseconds.
  EXPECT_LT(elapsed, std::chrono::seconds(1));
}

TEST(DistinctTexts, TheTextMetLastIsRememberedOnlyByItsOwnList) {
  // Tapes in a row repeat their artist; a list that was cleared, moved from
  // or assigned over must not take the remembered text for one of its own.
  DistinctTexts list;
  EXPECT_TRUE(list.add("Lagoon"));
  EXPECT_FALSE(list.add("Lagoon"));
  EXPECT_TRUE(list.add("Zephyr"));
  EXPECT_FALSE(list.add("Lagoon"));
  EXPECT_FALSE(list.add("Zephyr"));

  DistinctTexts moved(std::move(list));
  EXPECT_TRUE(list.add("Zephyr"));
  EXPECT_FALSE(moved.add("Zephyr"));
  EXPECT_EQ(moved.size(), 2u);

  list.clear();
  EXPECT_TRUE(list.add("Zephyr"));
  DistinctTexts other;
  other.add("Hollow");
  list = other;
  EXPECT_TRUE(list.add("Zephyr"));
  EXPECT_EQ(entries(list), (std::vector<std::string>{"Hollow", "Zephyr"}));
  list = std::move(other);
  EXPECT_TRUE(other.add("Hollow"));
  EXPECT_TRUE(list.add("Zephyr"));
}

}  // namespace
