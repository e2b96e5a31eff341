#pragma once

namespace bm::test {

// Every global of the game back to its start-up value when the guard is made and again when it goes, so a
// test that holds one sees nothing of the tests before it, in one process and in any order: the director,
// sound manager, player and platform layer are dropped; the global state, configuration, language table,
// level thresholds, the tutorial table, excluded ore colours, the aura and bomb sound counters, web pictures,
// timers and HTTP client of the helper, web-service address, and the runtime's font registry, queued
// completions, timers, animation clock and scripted random draws start afresh. The clock is left to whoever
// installs one.
//
// Hold it as a fixture's first member (it then outlives the application the fixture builds); a fixture that
// tears its application down itself calls resetAll() while the application still exists.
class GlobalsGuard {
  public:
    GlobalsGuard() { resetAll(); }
    ~GlobalsGuard() { resetAll(); }
    GlobalsGuard(const GlobalsGuard&) = delete;
    GlobalsGuard& operator=(const GlobalsGuard&) = delete;

    static void resetAll();
};

}  // namespace bm::test
