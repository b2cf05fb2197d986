// The viewer headless with many windows: 50 clones of one window on one node, closed in a
// random order; the node lives exactly as long as a window holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/viewer/window/viewertest.h"
#include "viewer/features/featids.h"
#include "viewer/window/menuids.h"

namespace {

// The window just made by a Clone command.
qvt::Viewer NewestFrame() {
  qvt::Viewer W;
  W.hwndFrame = pmtest::TdFrames().back();
  W.hwndClient = WinWindowFromID(W.hwndFrame, FID_CLIENT);
  W.pWinData = static_cast<WindowData *>(WinQueryWindowPtr(W.hwndClient, 0));
  return W;
}

NODEOBJECT *LinkedNode() {
  qvt::NodeParts Parts;
  Parts.Name = Parts.Title = "Shared";
  for (int i = 0; i < 30; i++) Parts.Lines.push_back("line " + std::to_string(i) + " Other");
  for (ULONG Row : {2u, 9u, 17u}) Parts.Links.push_back({Row, 8, "Other", ""});
  return qvt::MakeNode(Parts);
}

} // namespace

TEST(StressViewer, FiftyClonesClosedInRandomOrder) {
  constexpr int kClones = 50;
  std::vector<qvt::Viewer> windows{qvt::OpenViewer()};
  windows[0].FixedGrid(10, 80);
  windows[0].Show(LinkedNode());
  NODEOBJECT *shared = windows[0].Node();
  ASSERT_NE(shared, nullptr);

  std::mt19937 random(50);
  for (int i = 0; i < kClones; ++i) {
    // Clone any open window, so that clones of clones are among them.
    qvt::Viewer &source = windows[random() % windows.size()];
    const std::size_t before = pmtest::TdFrames().size();
    source.Command(IDM_CLONE);
    ASSERT_EQ(pmtest::TdFrames().size(), before + 1) << "clone " << i;
    windows.push_back(NewestFrame());
    ASSERT_NE(windows.back().pWinData, nullptr);
    ASSERT_EQ(windows.back().Node(), shared);
  }
  EXPECT_EQ(shared->UseCount, kClones + 1);

  std::shuffle(windows.begin(), windows.end(), random);
  while (windows.size() > 1) {
    windows.back().Close();
    windows.pop_back();
    EXPECT_EQ(shared->UseCount, windows.size()) << "each open window holds the node once";
    qvt::Viewer &other = windows[random() % windows.size()];
    other.Key("Down"); // the others still work
    ASSERT_NE(other.Pos(), nullptr);
    EXPECT_EQ(other.Node(), shared);
  }
  windows.back().Close(); // the last holder frees the node (the sanitizer run checks it)
}
