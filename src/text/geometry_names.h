// The names the board model's gmsh geometry (board.geo) gives its curve loops and volumes, each in
// a comment line before them: one home for their spellings, for tqs model's geometry writer and
// for the board map, which reads the holes, supports, outline and cut-outs back by these names.
//
//   // The board outline.
//   // part R1                             a part's footprint ("part R1: ..." before its body)
//   // SUPPORT_2                           a pad or point support
//   // hole 1
//   // SUPPORT_1: the ring round hole 1    a ring clamped round a hole
//   // cut-out 1
//   // parts U1, U2: footprints ...       footprints of both sides cut into cells where they
//                                          overlap; read back as no name
//
// Holes, cut-outs and supports are numbered from 1, in the order of the board file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/model_groups.h"
#include "text/text_scanner.h"

namespace tqs::geometry_names {

// A name's comment line is this, the name and a line end.
inline constexpr std::string_view kCommentPrefix = "// ";
inline constexpr std::string_view kOutline = "The board outline.";
inline constexpr std::string_view kPartPrefix = "part ";
inline constexpr std::string_view kHolePrefix = "hole ";
inline constexpr std::string_view kCutoutPrefix = "cut-out ";
inline constexpr std::string_view kCellsPrefix = "parts ";
// After a ring support's name, before its hole's number.
inline constexpr std::string_view kRingRound = ": the ring round hole ";

inline std::string Comment(std::string_view name) {
  return std::string(kCommentPrefix) + std::string(name) + '\n';
}

// `index` from 0, as the board file lists them; the names count from 1.
inline std::string PartName(std::string_view refdes) {
  return std::string(kPartPrefix) + std::string(refdes);
}
inline std::string HoleName(std::size_t index) {
  return std::string(kHolePrefix) + std::to_string(index + 1);
}
inline std::string CutoutName(std::size_t index) {
  return std::string(kCutoutPrefix) + std::to_string(index + 1);
}
// A pad or point support: its mesh group's name.
inline std::string SupportName(std::size_t index) { return groups::SupportGroup(index); }
inline std::string RingSupportName(std::size_t index, std::size_t holeIndex) {
  return SupportName(index) + std::string(kRingRound) + std::to_string(holeIndex + 1);
}

// The cells of the footprints of these parts, of both sides, cut where they overlap.
inline std::string CellsName(const std::vector<std::string>& refdes) {
  std::string name(kCellsPrefix);
  for (std::size_t i = 0; i < refdes.size(); ++i) name += (i > 0 ? ", " : "") + refdes[i];
  return name + ": footprints of both sides, cut where they overlap";
}

// What a name read back from a comment line names.
struct LoopName {
  enum class Kind { Outline, Part, Hole, Cutout, Support, RingSupport };
  Kind kind = Kind::Outline;
  // The hole's, cut-out's or support's number, from 1.
  int number = 0;
  // A ring support's hole, from 1.
  int hole = 0;
};

namespace detail {
// The number from 1, of at most six digits written without leading zeros, that is all of `text`.
inline std::optional<int> WholeNumber(std::string_view text) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != text.npos) {
    return std::nullopt;
  }
  const auto n = ParseWholeInt(text);
  if (!n || *n < 1 || std::to_string(*n) != text) return std::nullopt;
  return n;
}
}  // namespace detail

// The name of a comment line without its "// ", when it is one of the names above written as
// the writer writes it; empty for any other comment.
inline std::optional<LoopName> ReadLoopName(std::string_view name) {
  using Kind = LoopName::Kind;
  if (name == kOutline) return LoopName{Kind::Outline};
  if (name.starts_with(kPartPrefix) && name.size() > kPartPrefix.size()) {
    return LoopName{Kind::Part};
  }
  for (const auto& [prefix, kind] :
       {std::pair{kHolePrefix, Kind::Hole}, std::pair{kCutoutPrefix, Kind::Cutout}}) {
    if (!name.starts_with(prefix)) continue;
    if (const auto n = detail::WholeNumber(name.substr(prefix.size()))) return LoopName{kind, *n};
    return std::nullopt;
  }
  if (!name.starts_with(groups::kSupportPrefix)) return std::nullopt;
  name.remove_prefix(groups::kSupportPrefix.size());
  const std::size_t ring = name.find(kRingRound);
  const auto support = detail::WholeNumber(name.substr(0, ring));
  if (!support) return std::nullopt;
  if (ring == std::string_view::npos) return LoopName{Kind::Support, *support};
  const auto hole = detail::WholeNumber(name.substr(ring + kRingRound.size()));
  if (!hole) return std::nullopt;
  return LoopName{Kind::RingSupport, *support, *hole};
}

}  // namespace tqs::geometry_names
