#pragma once

// The bound of every wait of the window tests for something the event loop brings about (a menu
// shown, an edit ended, a folder listed, a box up). QTest::qWaitFor returns as soon as its
// condition holds, so the bound costs nothing when the test passes: it only turns a hang into a
// failure. It stays far above what a loaded machine takes (bounds of one to three seconds failed
// under a load of 30 on 15 cores) and far below a test's own timeout, so that no result depends on
// the machine's load.
namespace lp_test {
inline constexpr int kEventWaitMs = 60000;
}  // namespace lp_test
