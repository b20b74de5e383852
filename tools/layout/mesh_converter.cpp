// Converting gmsh's INP mesh into the mesh of a CalculiX deck, in one pass.
#include "layout/mesh_converter.h"

#include <charconv>
#include <fstream>
#include <unordered_set>
#include <vector>

#include "layout/text_fields.h"
#include "text/atomic_output_file.h"
#include "text/deck_keywords.h"

namespace tqs::layout {

namespace {

// Copies the mesh line by line, keeping nodes, node sets and solid elements, dropping other
// elements and cutting element sets down to the solids kept. Each keyword line chooses the section
// that decides what happens to the data lines after it. Sets are filtered by the element numbers
// gathered so far, so a set must come after the elements it names.
long FirstNumber(std::string_view line) {
  line = Trim(line);
  long id = 0;
  std::from_chars(line.data(), line.data() + line.size(), id);
  return id;
}

// Swaps the plain 8-node brick for the one with incompatible modes, which bends without locking in
// shear, and the 20-node brick for its reduced integration form. Other types, such as C3D10, pass
// unchanged.
std::string SolidType(const std::string& gmshType) {
  if (gmshType == "C3D8") return "C3D8I";
  if (gmshType == "C3D20") return "C3D20R";
  return gmshType;
}

}  // namespace

bool ConvertMesh(const std::string& gmshInp, const std::string& meshInp, MeshSummary& summary,
                 std::string& error) {
  std::ifstream in(gmshInp, std::ios::binary);
  if (!in) {
    error = gmshInp + ": cannot be read";
    return false;
  }
  AtomicOutputFile out;
  if (!out.Open(meshInp, AtomicOutputFile::Mode::Replace)) {
    error = meshInp + ": cannot be written: " + out.Failure();
    return false;
  }
  enum class Section { None, Nodes, Solids, Dropped, ElementSet, NodeSet } section = Section::None;
  std::unordered_set<long> solids;
  std::vector<long> members;
  std::string setHeader;
  bool continued = false;  // the last element line ended with a comma
  // A set's members are held back until the set ends, because its header is written only if at
  // least one member is a kept solid. A set of surface elements alone thus leaves nothing in the
  // deck.
  const auto flushSet = [&] {
    if (section != Section::ElementSet || members.empty()) return;
    out << setHeader << '\n';
    for (std::size_t i = 0; i < members.size(); ++i) {
      // Ten numbers to a line: 12 members give a line of ten and a line of two.
      out << members[i] << (i + 1 == members.size() || i % 10 == 9 ? ",\n" : ", ");
    }
    members.clear();
  };
  for (std::string line; std::getline(in, line);) {
    // The file is opened in binary mode, so a CRLF line still carries its '\r' here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.starts_with(deck::kComment)) continue;
    if (line.front() == '*') {
      // Must run before the section changes, since flushSet writes only while the section is still
      // ElementSet.
      flushSet();
      const std::string keyword = Lower(Trim(line.substr(0, line.find(','))));
      continued = false;
      if (keyword == Lower(deck::kNode)) {
        section = Section::Nodes;
        out << deck::kNode << ", " << deck::kNodeSetOption << "=NALL\n";
      } else if (keyword == Lower(deck::kElement)) {
        const std::string type = deck::OptionValue(line, deck::kTypeOption);
        if (type.starts_with("C3D")) {
          section = Section::Solids;
          if (SolidType(type) == "C3D8I") summary.incompatibleModes = true;
          out << deck::ElementLine(SolidType(type),
                                   deck::OptionValue(line, deck::kElementSetOption));
        } else {
          section = Section::Dropped;
        }
      } else if (keyword == Lower(deck::kElementSet)) {
        section = Section::ElementSet;
        setHeader = std::string(deck::kElementSet) + ", " + std::string(deck::kElementSetOption) +
                    '=' + deck::OptionValue(line, deck::kElementSetOption);
      } else if (keyword == Lower(deck::kNodeSet)) {
        section = Section::NodeSet;
        out << deck::kNodeSet << ", " << deck::kNodeSetOption << '='
            << deck::OptionValue(line, deck::kNodeSetOption) << '\n';
      } else {
        section = Section::None;
      }
      continue;
    }
    switch (section) {
      case Section::Nodes:
        // Nodes that only dropped elements use are copied and counted too.
        ++summary.nodes;
        out << line << '\n';
        break;
      case Section::Solids:
        // Only the first line of an element starts with its number. A C3D20 has 21 numbers and may
        // run over several lines; a later line starts with a node number, which must not be taken
        // for another element.
        if (!continued) {
          solids.insert(FirstNumber(line));
          ++summary.elements;
        }
        continued = Trim(line).ends_with(',');
        out << line << '\n';
        break;
      case Section::ElementSet: {
        std::string_view rest = line;
        while (!rest.empty()) {
          // Without a further comma the field runs to the end of the line, and the loop then
          // stops.
          const std::size_t comma = std::min(rest.find(','), rest.size());
          const std::string_view field = Trim(rest.substr(0, comma));
          if (!field.empty() && solids.count(FirstNumber(field)))
            members.push_back(FirstNumber(field));
          rest.remove_prefix(std::min(comma + 1, rest.size()));
        }
        break;
      }
      case Section::NodeSet:
        out << line << '\n';
        break;
      case Section::Dropped:
      case Section::None:
        break;
    }
  }
  // The last set in the file has no keyword line after it to write it out.
  flushSet();
  // The counts are added to what the summary already holds, so this test relies on the caller
  // passing one that starts at zero.
  if (summary.elements == 0) {
    error = gmshInp + ": the mesh holds no solid element";
    return false;
  }
  if (!out.Close()) {
    error = meshInp + ": cannot be written: " + out.Failure();
    return false;
  }
  return true;
}

}  // namespace tqs::layout
