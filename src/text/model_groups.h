// The names the board model gives its element and node sets, in the gmsh geometry and the
// CalculiX deck, and its materials: one home for them, for the model's writers and for the
// readers of a solved model (the parts of the mesh nodes, the report's summary).
//
// Each kind has a namespace of its own, so that no designator or material name, in any case, can
// be read as the board, a support, another part's leads or another kind's material: the board is
// "BOARD", the n-th support "SUPPORT_n", a part's body "PART_<designator>" and its lead layer
// "LEADS_<designator>", a material of the board file "MAT_<name>", a lead layer's own material
// "LEADS_<designator>" and the own material of a body reaching beyond the board's edge
// "BODY_<designator>" (materials and sets are apart in the deck). A name keeps its letters and
// digits and has every other character made '_'; the solver reads names without regard to case.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tqs::groups {

inline constexpr std::string_view kBoard = "BOARD";
inline constexpr std::string_view kSupportPrefix = "SUPPORT_";
inline constexpr std::string_view kPartPrefix = "PART_";
inline constexpr std::string_view kLeadsPrefix = "LEADS_";
inline constexpr std::string_view kMaterialPrefix = "MAT_";
inline constexpr std::string_view kBodyPrefix = "BODY_";

// The longest set or material name the solver takes.
inline constexpr std::size_t kLongestName = 80;

// The name's letters and digits, every other character made '_'.
inline std::string Plain(std::string_view name) {
  std::string plain;
  for (const char c : name) {
    const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    plain += kept ? c : '_';
  }
  return plain;
}

// The upper-case form in which the solver compares names.
inline std::string Upper(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return upper;
}

inline std::string PartGroup(std::string_view refdes) {
  return std::string(kPartPrefix) + Plain(refdes);
}
inline std::string LeadsGroup(std::string_view refdes) {
  return std::string(kLeadsPrefix) + Plain(refdes);
}
// `index` from 0: the first support is SUPPORT_1.
inline std::string SupportGroup(std::size_t index) {
  return std::string(kSupportPrefix) + std::to_string(index + 1);
}
// A material of the board file, upper case as the solver reads it.
inline std::string MaterialName(std::string_view name) {
  return std::string(kMaterialPrefix) + Upper(Plain(name));
}
// The material of a part's lead layer.
inline std::string LeadsMaterialName(std::string_view refdes) { return Upper(LeadsGroup(refdes)); }

// The material of a body that reaches beyond the board's edge: its part's material with the
// density that gives the part over the board the whole body's mass.
inline std::string BodyMaterialName(std::string_view refdes) {
  return std::string(kBodyPrefix) + Upper(Plain(refdes));
}

}  // namespace tqs::groups
