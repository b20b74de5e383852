// NodeSelection: which mesh nodes an analysis may still keep, told by the analysis while it
// chooses them, so that its per-mode files can be read on other threads before the choice is
// over, each line kept only while its node may still be chosen.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace tqs {

// The choosing side holds a node while the node is one of those whose records it keeps, releases
// it when it lets the node go, and says when the traversal has passed a node (its offer over,
// everything it held and let go told). A node that has been passed and is not held can never be
// held again, since the analysis takes only the node in hand or one it let go in that offer, so
// its records are not needed: MayKeep answers false from then on. A node not yet passed may
// still be chosen: MayKeep waits for the traversal to pass it, or to end. Once it has ended (End,
// or the selection destroyed with readers waiting), a node is kept when it is held. A node passed
// twice (a mesh id the model file repeats) could be chosen again after its lines were passed
// over: the selection is then no longer sound, and the reader must read the files anew.
// The choosing side may be several threads at once, each offering its own share of the nodes
// (each node's holds, releases and passing come from the thread that offers it, and the
// traversal's); the states change by atomic steps, so a node told of on two threads (a repeated
// id) still leaves the selection unsound.
class NodeSelection {
 public:
  NodeSelection();
  ~NodeSelection();
  NodeSelection(const NodeSelection&) = delete;
  NodeSelection& operator=(const NodeSelection&) = delete;

  // ---- The choosing threads ----
  void Hold(int id);
  void Release(int id);
  void Passed(int id);
  // The readers waiting learn of the nodes passed so far; a choosing thread that is about to wait
  // for more nodes tells them, as Passed does every so many nodes on its own.
  void Wake();
  // The traversal is over (or abandoned): every wait ends.
  void End();
  // False once a node was passed twice.
  bool Sound() const { return sound_.load(std::memory_order_acquire); }

  // ---- Any thread ----
  // Whether the records of node `id` may be needed, once that is decided: waits until the
  // traversal has passed the node or ended. Negative ids are always kept.
  bool MayKeep(int id) const;

 private:
  // A node's state: bit 7 passed, bits 0-6 how many holds it has (saturated at 127, which is
  // then never released: a node held so often is kept).
  using State = std::atomic<std::uint8_t>;
  static constexpr std::uint8_t kPassed = 0x80;
  static constexpr std::uint8_t kHolds = 0x7f;
  static constexpr int kPageBits = 16;
  static constexpr std::size_t kPageSize = std::size_t{1} << kPageBits;
  static constexpr std::size_t kPages = (std::size_t{1} << 31) / kPageSize;
  // The state of a node id that is not negative, its page made when the choosing side first
  // needs it; null from a reader before that.
  State* StateOf(int id) const;
  State& MadeStateOf(int id);

  std::unique_ptr<std::atomic<State*>[]> pages_;
  std::atomic<bool> sound_{true};
  std::atomic<bool> ended_{false};
  mutable std::mutex mutex_;
  mutable std::condition_variable passed_;
};

}  // namespace tqs
