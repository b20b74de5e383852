// NodeSelection: the node states, changed by atomic steps on the choosing threads and read by any.
#include "input/node_selection.h"

namespace tqs {
namespace {

// Readers waiting for a node are woken after this many passed nodes, and at the end. Every wake
// rouses every reader waiting, and each costs the traversal's thread the call and, on a busy
// machine, its core to the readers woken: a few dozen wakes over a large mesh are enough, and a
// reader left that far behind reads the rest of its file in a moment once the traversal is over.
constexpr unsigned kPassedPerWake = 16384;

}  // namespace

NodeSelection::NodeSelection() : pages_(std::make_unique<std::atomic<State*>[]>(kPages)) {}

NodeSelection::~NodeSelection() {
  End();
  for (std::size_t p = 0; p < kPages; ++p) delete[] pages_[p].load(std::memory_order_relaxed);
}

NodeSelection::State* NodeSelection::StateOf(int id) const {
  const auto at = static_cast<std::size_t>(id);
  State* page = pages_[at >> kPageBits].load(std::memory_order_acquire);
  return page == nullptr ? nullptr : &page[at & (kPageSize - 1)];
}

NodeSelection::State& NodeSelection::MadeStateOf(int id) {
  const auto at = static_cast<std::size_t>(id);
  std::atomic<State*>& slot = pages_[at >> kPageBits];
  State* page = slot.load(std::memory_order_acquire);
  if (page == nullptr) {
    // Two choosing threads may make the page at once: the first one stored is the page.
    auto* made = new State[kPageSize]();
    if (slot.compare_exchange_strong(page, made, std::memory_order_acq_rel)) {
      page = made;
    } else {
      delete[] made;
    }
  }
  return page[at & (kPageSize - 1)];
}

void NodeSelection::Hold(int id) {
  if (id < 0) return;
  State& state = MadeStateOf(id);
  std::uint8_t s = state.load(std::memory_order_relaxed);
  while ((s & kHolds) != kHolds &&
         !state.compare_exchange_weak(s, static_cast<std::uint8_t>(s + 1),
                                      std::memory_order_acq_rel, std::memory_order_relaxed)) {
  }
}

void NodeSelection::Release(int id) {
  if (id < 0) return;
  State& state = MadeStateOf(id);
  std::uint8_t s = state.load(std::memory_order_relaxed);
  for (;;) {
    const std::uint8_t holds = s & kHolds;
    if (holds == 0 || holds == kHolds) return;
    if (state.compare_exchange_weak(s, static_cast<std::uint8_t>(s - 1), std::memory_order_acq_rel,
                                    std::memory_order_relaxed)) {
      return;
    }
  }
}

void NodeSelection::Passed(int id) {
  if (id >= 0) {
    const std::uint8_t s = MadeStateOf(id).fetch_or(kPassed, std::memory_order_acq_rel);
    if ((s & kPassed) != 0) sound_.store(false, std::memory_order_release);
  }
  // Counted on each choosing thread: a wake is only a hint, and the end wakes every reader.
  thread_local unsigned sinceWake = 0;
  if (++sinceWake >= kPassedPerWake) {
    sinceWake = 0;
    Wake();
  }
}

void NodeSelection::Wake() {
  // Taken so that a reader that found its node not passed is waiting before the notice.
  { const std::lock_guard<std::mutex> lock(mutex_); }
  passed_.notify_all();
}

void NodeSelection::End() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ended_.store(true, std::memory_order_release);
  }
  passed_.notify_all();
}

bool NodeSelection::MayKeep(int id) const {
  if (id < 0) return true;
  const auto decided = [&](std::uint8_t& s) {
    const State* state = StateOf(id);
    s = state == nullptr ? 0 : state->load(std::memory_order_acquire);
    return (s & kPassed) != 0;
  };
  std::uint8_t s = 0;
  if (decided(s)) return (s & kHolds) != 0;
  std::unique_lock<std::mutex> lock(mutex_);
  passed_.wait(lock, [&] { return decided(s) || ended_.load(std::memory_order_acquire); });
  // At the end a node not passed is kept when it is held (read again: the end comes after it).
  if ((s & kPassed) == 0) decided(s);
  return (s & kHolds) != 0;
}

}  // namespace tqs
