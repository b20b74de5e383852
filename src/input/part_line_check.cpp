// Checks of one bounding-box part line, after the component has been read from it.
#include "input/part_line_check.h"

#include <algorithm>
#include <cctype>

#include "text/diagnostics.h"
#include "text/line_reader.h"
#include "text/text_scanner.h"

namespace tqs {
namespace {

using Field = TQS_Component::LineField;

std::string FieldName(Field field) {
  switch (field) {
    case Field::Refdes:
      return "reference designator";
    case Field::FPartNum:
      return "FPartNum";
    case Field::VPartNum:
      return "VPartNum";
    case Field::ITHS:
      return "ITHS number";
    case Field::Side:
      return "side word";
    case Field::Height:
      return "height";
    case Field::None:
      break;
    // The corners share this branch, numbered by their distance from Corner1: Corner1 gives 1, the
    // next field 2. Their enumerators must therefore stay consecutive.
    default:
      return "corner point " +
             std::to_string(static_cast<int>(field) - static_cast<int>(Field::Corner1) + 1);
  }
  return {};
}

// What the fields left unread mean for the part.
std::string Consequence(Field stopped) {
  if (stopped <= Field::Height) {
    return "; it and the fields after it keep their initial values (0), so the part has no "
           "outline and no mesh node lies under it";
  }
  return "; it and the corners after it keep their initial values (0, 0, 0), so the part's "
         "outline is not its own";
}

// A side word that a person meant as the bottom side: only "Bottom" is read so, anything else
// places the part on top.
bool LooksLikeBottom(std::string_view word) {
  // Works on a lowered copy, so "BOTTOM", "bot" and "B" all match. "Bottom" itself matches too,
  // which is why Check rules it out first.
  std::string lower(word);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.starts_with("bot") || lower == "b" || lower == "2";
}

bool HasControlCharacters(std::string_view text) {
  // Taken as unsigned char, so that bytes from 0x80 up are not negative and mistaken for control
  // characters.
  return std::any_of(text.begin(), text.end(),
                     [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

// The word at position `index` of the line (0 for the designator).
std::string_view WordAt(std::string_view line, int index) {
  TextScanner in(line);
  in.SkipWords(index);
  return in.Word().value_or(std::string_view());
}

}  // namespace

PartLineCheck::PartLineCheck(const LineReader& reader) : reader_(reader) {}

// The line number is the reader's current one, so Check has to run before the reader moves on to
// the next line.
void PartLineCheck::Report(std::string message) const {
  ReportWarning(reader_.Path(), reader_.LineNumber(), std::move(message));
}

// The tests are independent, and one line can give several warnings. They compare fields by
// enumerator order, which must follow the order on the line; None must sort after Height for a
// line read whole to have its side word and height checked. Call it once per part line, or the
// second call reports the designator as a repeat.
void PartLineCheck::Check(std::string_view line, const TQS_Component& part, Field stopped,
                          std::string_view rest) {
  if (stopped != Field::None) {
    TextScanner left(rest);
    const auto word = left.Word();
    // No word left means the line was cut short; a word left is the one that could not be read.
    if (!word) {
      Report("the part line ends before its " + FieldName(stopped) +
             "; the missing fields keep their initial values");
    } else if (stopped >= Field::Corner1) {
      Report(FieldName(stopped) + " does not read as a point of three finite numbers" +
             Consequence(stopped));
    } else {
      Report("the " + FieldName(stopped) + " '" + std::string(*word) + "' is not a finite number" +
             Consequence(stopped));
    }
  }
  // Past Side, the side word was there to read. It is taken from the line again by position, so
  // Side's enumerator value must equal its word index.
  if (stopped > Field::Side) {
    const std::string_view side = WordAt(line, static_cast<int>(Field::Side));
    if (side != "Bottom" && LooksLikeBottom(side)) {
      Report("the side word '" + std::string(side) +
             "' is not 'Bottom', the one word read as the bottom side; the part is taken as a "
             "top-side part");
    }
  }
  if (stopped > Field::Height && part.GetCompHeight() < 0) {
    Report("the height " + NumberText(part.GetCompHeight()) +
           " is negative; the stress analysis examines only parts at least CHL tall, so it "
           "leaves this part out");
  }
  // Without a designator there is no name to check or to remember for later lines.
  if (stopped == Field::Refdes) return;
  const std::string refdes = part.GetRefdes();
  if (HasControlCharacters(refdes)) {
    Report("the designator '" + refdes +
           "' holds control characters; the verdicts show them escaped, and a host asking for "
           "the part must give them exactly");
  }
  const auto [first, inserted] = firstLine_.emplace(refdes, reader_.LineNumber());
  if (!inserted) {
    Report("the designator '" + refdes + "' was given before, on line " +
           std::to_string(first->second) +
           "; both lines make a part, judged and reported on its own under the same name");
  }
}

}  // namespace tqs
