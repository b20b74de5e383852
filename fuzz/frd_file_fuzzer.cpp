// Fuzzes the reader of CalculiX result files with a handler that takes everything: the reader
// either reads to the end record or stops with a message naming a line within the input.
#include <cstddef>
#include <cstdint>
#include <span>

#include "ccx/frd_reader.h"
#include "fuzz_directory.h"

namespace {

class TakeAll : public tqs::cli::FrdHandler {
 public:
  Status OnNodeBlock(long /*count*/) override { return {}; }
  Status OnNode(int /*id*/, double /*x*/, double /*y*/, double /*z*/) override { return {}; }
  Status OnNodesEnd() override { return {}; }
  Status OnResultBegin(const tqs::cli::FrdResultBlock& /*block*/) override { return {}; }
  Status OnResultValues(int /*nodeId*/, std::span<const double> values) override {
    for (double v : values) sum_ += v;
    return {};
  }
  Status OnResultEnd(const tqs::cli::FrdResultBlock& /*block*/) override { return {}; }
  Status OnEnd() override { return {}; }

 private:
  double sum_ = 0.0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& directory = tqs_fuzz::FuzzDirectory::Get();
  const std::string path = directory.Write("board.frd", data, size);
  TakeAll handler;
  if (auto error = tqs::cli::ReadFrd(path, handler)) {
    if (error->message.empty() || error->line < 0 || error->line > static_cast<long>(size) + 1) {
      __builtin_trap();
    }
  }
  return 0;
}
