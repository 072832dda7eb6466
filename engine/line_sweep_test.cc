/*
 * Tests the block sweep of line rules and the memory order of a line list on 5 × 16384 + 123
 * lines. The first test runs a rule through a Converter with a recording host. It checks every
 * line's result, and that progress and events calls come once for each 16384-line block. The
 * second test loads a file, shuffles the slots and moves some lines' bytes out of the loaded
 * buffer. It then checks that MemoryOrder lists each later position once, grouped by 64 KiB region
 * of the buffer, with the moved lines last.
 */
#include "engine/line_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/recording_host.h"

namespace velmora {
namespace {

// Enough lines that the rule runs on two threads.
constexpr int32_t kLines = 5 * 16384 + 123;

TEST(ApplyLineRuleTest, TwoThreadsGiveEveryLineItsRuleAndReportEveryBlockInOrder) {
  testing::RecordingHost host;
  Converter run;
  run.AttachHost(&host);
  for (int32_t i = 0; i < kLines; ++i) run.DicLines.Add("line " + std::to_string(i));
  run.LineCount = run.DicLines.Count();

  // Every third line shrinks in place, every fifth grows past its storage, the rest stay.
  ApplyLineRule(run, [](std::string_view line, Bytes& out) {
    int32_t n = std::stoi(std::string(line.substr(5)));
    if (n % 3 == 0) {
      out = std::to_string(n);
    } else if (n % 5 == 0) {
      out = std::string(line) + " grown to a longer line";
    } else {
      // Returning false leaves the line as it was.
      return false;
    }
    return true;
  });

  for (int32_t i = 0; i < kLines; ++i) {
    std::string expected = "line " + std::to_string(i);
    if (i % 3 == 0) {
      expected = std::to_string(i);
    } else if (i % 5 == 0) {
      expected += " grown to a longer line";
    }
    ASSERT_EQ(run.DicLines.Get(i), expected) << i;
  }
  std::vector<std::string> progress = host.CallsStartingWith("progress");
  std::vector<std::string> expected_progress;
  for (int32_t i = 0; i < kLines; i += 16384) {
    // Blocks start at 0, 16384, …, 81920, which makes six calls. For the block at 65536 the value
    // is 6553600 / 82042, which truncates to 79.
    expected_progress.push_back("progress " + std::to_string(int64_t{i} * 100 / (kLines - 1)));
  }
  EXPECT_EQ(progress, expected_progress);
  // There is one events call for each block that reports progress.
  EXPECT_EQ(host.CallsStartingWith("events").size(), expected_progress.size());
}

TEST(MemoryOrderTest, TakesShuffledLinesRegionByRegionAndTheMovedOnesLast) {
  testing::TempDir dir;
  std::string content;
  for (int32_t i = 0; i < kLines; ++i) content += "line " + std::to_string(i) + "\r\n";
  testing::WriteFile(dir.File("in.txt"), content);
  LineList lines;
  lines.LoadFile(dir.File("in.txt"));
  EXPECT_TRUE(MemoryOrder(lines, 0).empty()) << "lines as loaded lie in order already";

  LineList::Slot* slots = lines.Slots();
  // Shuffling permutes list positions without moving bytes, so list order stops matching buffer
  // order.
  std::shuffle(slots, slots + kLines, std::mt19937(3));
  // Every 1000th position, 83 lines from 0 to 82000, gets a longer text stored outside the loaded
  // buffer.
  for (int32_t i = 0; i < kLines; i += 1000) lines.Put(i, std::string(lines.Get(i)) + " moved elsewhere");
  const int32_t from = 16384;
  std::vector<int32_t> order = MemoryOrder(lines, from);
  ASSERT_EQ(order.size(), static_cast<size_t>(kLines - from));
  std::vector<int32_t> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  // With order sorted equal to from, from + 1, …, every position from `from` on appears exactly
  // once.
  for (int32_t k = 0; k < kLines - from; ++k) ASSERT_EQ(sorted[k], from + k) << "every position once";

  // The region of a line's bytes, or one past the last region for a line stored elsewhere.
  const auto* begin = lines.LoadedBegin();
  auto region = [&](int32_t i) {
    const char* data = lines.Get(i).data();
    bool loaded = data >= begin && data < begin + lines.LoadedSize();
    // Shifting by 16 makes 64 KiB regions, so offset 200000 is region 3. LoadedSize is above every
    // region index, so moved lines sort past all regions.
    return loaded ? static_cast<size_t>(data - begin) >> 16 : lines.LoadedSize();
  };
  for (size_t k = 1; k < order.size(); ++k) {
    size_t before = region(order[k - 1]);
    size_t here = region(order[k]);
    ASSERT_LE(before, here) << k;
    if (before == here) {
      ASSERT_LT(order[k - 1], order[k]) << "list order within a region, " << k;
    }
  }
  // Moved positions such as 17000 lie past `from`, so the order must end with one of them.
  EXPECT_EQ(region(order.back()), lines.LoadedSize());
}

}  // namespace
}  // namespace velmora
