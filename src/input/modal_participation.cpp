// The modal participation file: its recogniser, its pure reader and its writer.
#include "tqsolver/modal_participation.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "text/files.h"
#include "text/text_scanner.h"

namespace {

// Every message says where the file comes from, so that a user knows how to make it anew.
constexpr std::string_view kMadeBy =
    "; tqs solve (of a model meshed with C3D20R), or tqs import-ccx with --dat, writes it from "
    "ccx's .dat file of the frequency step";

constexpr std::string_view kTotalMass = "total_mass";

// The line's words, split at blanks.
std::vector<std::string_view> Words(std::string_view line) {
  // The words are views into the caller's text and are valid only as long as it lives.
  std::vector<std::string_view> words;
  tqs::TextScanner in(line);
  while (const auto word = in.Word()) words.push_back(*word);
  return words;
}

// The lines of a text, each without its line end ("\n" or "\r\n").
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}

  // A final line end does not produce an extra empty line: "a\nb\n" and "a\nb" both give two
  // lines, while "a\n\n" gives "a" and an empty one.
  bool Next(std::string_view& line) {
    if (at_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', at_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(at_, end - at_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // When the last line has no line end, this moves one past the text's size, which is why the
    // test at the top is >= and not ==.
    at_ = end + 1;
    ++number_;
    return true;
  }

  // The number of the line last returned, counted from 1. It is 0 before the first line and stays
  // at the last one once Next returns false.
  long Number() const { return number_; }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  long number_ = 0;
};

std::string Quoted(std::string_view word) { return "'" + std::string(word) + "'"; }

void AppendNumber(std::string& out, double value) {
  // Without a format, to_chars writes the shortest text that reads back as the same double. That
  // takes at most 24 characters, so the buffer is large enough and the error code is not looked
  // at.
  std::array<char, 32> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
  out.append(text.data(), result.ptr);
}

}  // namespace

// Only the first line is compared, and exactly; a text recognised here can still fail to parse
// further down.
bool TQS_IsModalParticipationText(std::string_view text) {
  Lines lines(text);
  std::string_view first;
  return lines.Next(first) && first == TQS_ModalParticipationHeader;
}

std::optional<TQS_ModalParticipation> TQS_ParseModalParticipation(std::string_view text,
                                                                  std::string_view file,
                                                                  TQS_FileError& error) {
  Lines lines(text);
  const auto fail = [&](std::string message) {
    error = {std::string(file), lines.Number(), std::move(message) + std::string(kMadeBy)};
    return std::nullopt;
  };
  std::string_view line;
  if (!lines.Next(line)) return fail("the file is empty");
  if (line != TQS_ModalParticipationHeader) {
    return fail("not a modal participation file: the first line must be '" +
                std::string(TQS_ModalParticipationHeader) + "'");
  }

  TQS_ModalParticipation data;
  // Set by the total_mass line, which closes the data: from then on only blank lines are accepted,
  // whereas before it a blank line is an error.
  bool total = false;
  while (lines.Next(line)) {
    const std::vector<std::string_view> words = Words(line);
    if (total) {
      if (!words.empty()) return fail("text after the total_mass line");
      continue;
    }
    if (words.empty()) return fail("an empty line before the total_mass line");
    // On failure `error` is already filled, so callers return an empty result themselves; another
    // call to `fail` would replace the message that names the field.
    const auto number = [&](std::size_t i, std::string_view what) -> std::optional<double> {
      const auto v = tqs::ParseWholeDouble(words[i]);
      if (v && std::isfinite(*v)) return v;
      fail(std::string(what) + " " + Quoted(words[i]) + " is not a finite number");
      return std::nullopt;
    };
    if (words[0] == kTotalMass) {
      if (words.size() != 2) return fail("the total_mass line holds one number, the total mass");
      if (data.modes.empty()) return fail("the total_mass line comes before any mode");
      const auto m = number(1, "the total mass");
      if (!m) return std::nullopt;
      if (*m <= 0) return fail("the total mass " + Quoted(words[1]) + " is not above zero");
      data.totalMass = *m;
      total = true;
      continue;
    }
    // The modes read so far decide the next number: after modes 1 and 2 the line must begin with
    // 3, so a gap, a repeat or a start at 0 is refused.
    const int expected = static_cast<int>(data.modes.size()) + 1;
    const auto mode = tqs::ParseWholeInt(words[0]);
    if (!mode) {
      return fail(Quoted(words[0]) + " is neither a mode number nor total_mass");
    }
    if (*mode != expected) {
      return fail("mode " + std::to_string(*mode) + " where mode " + std::to_string(expected) +
                  " comes next: modes are numbered from 1 in order");
    }
    // The mode number and seven values. This check must precede the loop below, which indexes
    // words 1 to 7 without testing that they exist.
    if (words.size() != 8) {
      return fail("mode " + std::to_string(*mode) + " has " + std::to_string(words.size()) +
                  " fields; a mode line is '" + std::string(TQS_ModalParticipationHeader) + "'");
    }
    TQS_ModeParticipation m;
    m.mode = *mode;
    static constexpr std::array<std::string_view, 7> kNames = {
        "the frequency", "gamma_x", "gamma_y", "gamma_z", "mass_x", "mass_y", "mass_z"};
    std::array<double, 7> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
      const auto v = number(i + 1, kNames[i]);
      if (!v) return std::nullopt;
      values[i] = *v;
    }
    m.frequencyHz = values[0];
    if (m.frequencyHz <= 0) {
      return fail("the frequency " + Quoted(words[1]) + " of mode " + std::to_string(*mode) +
                  " is not above zero");
    }
    // Only a lower frequency is refused; two modes may share the same one.
    if (!data.modes.empty() && m.frequencyHz < data.modes.back().frequencyHz) {
      return fail("the frequency " + Quoted(words[1]) + " of mode " + std::to_string(*mode) +
                  " is below the one of mode " + std::to_string(*mode - 1) +
                  ": modes are in ascending order");
    }
    // The values hold the frequency at 0, the gammas at 1 to 3 and the masses at 4 to 6, and each
    // word sits one place further on. For k = 1 the mass is values[5], quoted from words[6]. A
    // gamma may be negative, an effective mass may not.
    for (std::size_t k = 0; k < 3; ++k) {
      m.gamma[k] = values[1 + k];
      m.effectiveMass[k] = values[4 + k];
      if (m.effectiveMass[k] < 0) {
        return fail(std::string(kNames[4 + k]) + " " + Quoted(words[5 + k]) + " of mode " +
                    std::to_string(*mode) + " is negative");
      }
    }
    data.modes.push_back(m);
  }
  if (!total) {
    return fail(data.modes.empty() ? std::string("no mode line and no total_mass line")
                                   : "the file ends before its total_mass line");
  }
  return data;
}

std::optional<TQS_ModalParticipation> TQS_ReadModalParticipation(const std::string& path,
                                                                 TQS_FileError& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = {path, 0, "cannot be opened for reading" + std::string(kMadeBy)};
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file makes the insertion above set the fail bit of `text`, not the bad bit of `in`,
  // so it goes on to the parser, which says that the file is empty.
  if (in.bad()) {
    error = {path, 0, "cannot be read" + std::string(kMadeBy)};
    return std::nullopt;
  }
  // The temporary string lives until the call returns, and the parser copies what it puts into the
  // result and the error, so no view outlasts it.
  return TQS_ParseModalParticipation(text.str(), path, error);
}

// The data is written as given, unchecked. To be read back it needs modes numbered from 1,
// positive ascending frequencies, no negative mass and a total above zero.
std::string TQS_FormatModalParticipation(const TQS_ModalParticipation& data) {
  std::string out(TQS_ModalParticipationHeader);
  out += '\n';
  for (const TQS_ModeParticipation& m : data.modes) {
    out += std::to_string(m.mode);
    for (double v : {m.frequencyHz, m.gamma[0], m.gamma[1], m.gamma[2], m.effectiveMass[0],
                     m.effectiveMass[1], m.effectiveMass[2]}) {
      out += ' ';
      AppendNumber(out, v);
    }
    out += '\n';
  }
  out += kTotalMass;
  out += ' ';
  AppendNumber(out, data.totalMass);
  out += '\n';
  return out;
}

bool TQS_WriteModalParticipation(const std::string& path, const TQS_ModalParticipation& data) {
  tqs::AtomicOutputFile out;
  if (ZN_OpenFile(path.c_str(), EZN_Write, out) != EZN_File_OK) return false;
  const std::string text = TQS_FormatModalParticipation(data);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // The result of the write is not tested on its own; Close decides between success and a reported
  // failure.
  if (out.Close()) return true;
  tqs::ReportCloseFailure(out.Path(), out.InPlace(), out.Failure());
  return false;
}
