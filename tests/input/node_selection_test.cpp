// NodeSelection: which nodes an analysis may still keep while it chooses them.
#include "input/node_selection.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

namespace {

// One step of the choosing side, on one node.
enum class Step { Hold, Release, Passed };

void Apply(tqs::NodeSelection& selection, int id, const std::vector<Step>& steps) {
  for (const Step step : steps) {
    switch (step) {
      case Step::Hold:
        selection.Hold(id);
        break;
      case Step::Release:
        selection.Release(id);
        break;
      case Step::Passed:
        selection.Passed(id);
        break;
    }
  }
}

}  // namespace

TEST(NodeSelection, APassedNodeIsKeptWhileItIsHeld) {
  using enum Step;
  struct Case {
    std::string name;
    std::vector<Step> steps;
    bool kept;
  };
  const std::vector<Case> cases = {
      {"passed, never held", {Passed}, false},
      {"held through its offer", {Hold, Passed}, true},
      {"taken and let go in its offer", {Hold, Release, Passed}, false},
      {"let go in a later offer", {Hold, Passed, Release}, false},
      {"taken twice, let go once", {Hold, Passed, Hold, Release}, true},
      {"let go more often than held", {Passed, Release, Release}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tqs::NodeSelection selection;
    Apply(selection, 70000, c.steps);  // on a page of its own, not the first
    EXPECT_EQ(selection.MayKeep(70000), c.kept);
    EXPECT_TRUE(selection.Sound());
  }
}

TEST(NodeSelection, ANodeNotPassedIsDecidedAtTheEnd) {
  tqs::NodeSelection selection;
  selection.Passed(1);
  // A reader asking for nodes the traversal has not passed waits for it.
  auto held = std::async(std::launch::async, [&] { return selection.MayKeep(2); });
  auto never = std::async(std::launch::async, [&] { return selection.MayKeep(5000000); });
  // Held by an earlier traversal, as a part's vertex, and never passed again.
  selection.Hold(2);
  selection.End();
  EXPECT_TRUE(held.get());
  EXPECT_FALSE(never.get());
  EXPECT_FALSE(selection.MayKeep(1));
}

TEST(NodeSelection, AReaderFollowsTheTraversal) {
  tqs::NodeSelection selection;
  auto last = std::async(std::launch::async, [&] { return selection.MayKeep(3000); });
  // Readers are woken every so many passed nodes: 3000 is passed long before the last wake.
  for (int id = 1; id <= 65536; ++id) {
    if (id == 3000) selection.Hold(id);
    selection.Passed(id);
  }
  // Woken by the passing alone: the end never comes before the answer.
  EXPECT_TRUE(last.get());
  selection.End();
}

TEST(NodeSelection, NegativeIdsAreKeptAndARepeatedIdMakesItUnsound) {
  tqs::NodeSelection selection;
  selection.Passed(-4);
  EXPECT_TRUE(selection.MayKeep(-4));
  selection.Passed(8);
  EXPECT_TRUE(selection.Sound());
  selection.Passed(8);
  EXPECT_FALSE(selection.Sound());
}

// Each side of the board chooses its own nodes on a thread of its own, all on the same pages: every
// node ends as one thread would leave it, and an id that both pass still makes the selection
// unsound.
TEST(NodeSelection, SeveralChoosingThreadsEachLeaveTheirNodesAsOneWould) {
  tqs::NodeSelection selection;
  constexpr int kNodes = 200000;
  // Thread k chooses the ids congruent to k modulo 3: it holds every fifth, takes and lets go
  // every seventh, and passes every one; id 0 comes to all three.
  const auto choose = [&](int k) {
    for (int id = k; id < kNodes; id += 3) {
      if (id % 5 == 0) selection.Hold(id);
      if (id % 7 == 0) {
        selection.Hold(id);
        selection.Release(id);
      }
      selection.Passed(id);
    }
    selection.Passed(0);
    // Done with its share: the readers learn of its last nodes, as a lane that runs dry tells them.
    selection.Wake();
  };
  std::vector<std::future<void>> threads;
  for (int k = 0; k < 3; ++k) threads.push_back(std::async(std::launch::async, choose, k));
  auto reader = std::async(std::launch::async, [&] {
    int kept = 0;
    for (int id = 1; id < kNodes; ++id) kept += selection.MayKeep(id) ? 1 : 0;
    return kept;
  });
  for (auto& t : threads) t.get();
  EXPECT_EQ(reader.get(), (kNodes - 1) / 5);
  EXPECT_FALSE(selection.Sound());
  selection.End();
}
