// SongTitles: the distinct titles in the sorted list's order, also when more
// titles come than its table of recent titles holds.
#include "reelbook/app/songtitles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/core/collate.h"

namespace {

// What a sorted list box holds after the titles were added one by one, each
// new one after its equals: the first time each title was met, in a stable
// sort on the case-insensitive collation.
std::vector<std::string> sortedFirstMet(const std::vector<std::string>& titles) {
  std::vector<std::string> distinct;
  std::set<std::string> seen;
  for (const std::string& t : titles)
    if (seen.insert(t).second) distinct.push_back(t);
  std::stable_sort(distinct.begin(), distinct.end(), [](const std::string& a, const std::string& b) {
    return plat::compareCollatedNoCase(a.c_str(), b.c_str()) < 0;
  });
  return distinct;
}

// Tens of thousands of titles, each met again in other cases and accents, so
// that most repeats get past the table of recent titles and the sort must
// drop them, keeping the first of each in its place among its equals.
TEST(SongTitles, ManyTitlesMetAgainComeOnceInTheListsOrder) {
  std::mt19937 random(3);
  const char* const forms[] = {"song", "Song", "SONG", "s\xF3ng", "S\xD3NG", "song "};
  std::vector<std::string> titles;
  for (int pass = 0; pass < 3; ++pass)
    for (int i = 0; i < 40000; ++i)
      titles.push_back(std::string(forms[random() % 6]) + std::to_string(random() % 20000));
  SongTitles collected;
  for (const std::string& t : titles) collected.Add(t);
  const std::vector<std::string_view> sorted = collected.TakeSorted();
  EXPECT_EQ(std::vector<std::string>(sorted.begin(), sorted.end()), sortedFirstMet(titles));
  EXPECT_TRUE(collected.TakeSorted().empty());
  collected.clear();
  EXPECT_TRUE(collected.empty());
}

// Full-length titles that differ only near their end, in case or in accents
// come in the list's order too: the sort cannot settle them on the first
// letters alone.
TEST(SongTitles, LongTitlesThatDifferLateComeInTheListsOrder) {
  std::mt19937 random(5);
  const std::string stem = "Dark Star Jam Into The Other One";  // 32 bytes
  const char* const ends[] = {"e", "E", "\xE9", "\xC9", "f", "d", " ", "", "1", "ee"};
  std::vector<std::string> titles;
  for (int i = 0; i < 4000; ++i) {
    const std::size_t cut = 20 + random() % 12;
    std::string title = stem.substr(0, cut) + ends[random() % 10];
    if (random() % 3 == 0) title[cut / 2] = '\xE0';  // an accent inside
    if (random() % 4 == 0) title[random() % cut] ^= 0x20;  // a change of case
    titles.push_back(title.substr(0, 32));
  }
  SongTitles collected;
  for (const std::string& t : titles) collected.Add(t);
  const std::vector<std::string_view> sorted = collected.TakeSorted();
  EXPECT_EQ(std::vector<std::string>(sorted.begin(), sorted.end()), sortedFirstMet(titles));
}

}  // namespace
