// The modal participation file: what the writer writes, what the reader accepts, and the line and
// reason of every fault it refuses.
#include "tqsolver/modal_participation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/input_fixture.h"

namespace {

using tqs_test::InputFixture;

// Holds the writer and the reader of the participation table against one fixed text. Two sample
// modes are formatted and compared with that text, which is then parsed back, also with other line
// ends and blanks, and compared number by number. A table of broken inputs pins the line and the
// wording of each refusal, so a changed message in the reader has to be changed here too. The last
// test goes through real files: there a failed read fills an error object, while a failed write
// returns false and raises a diagnostic.
constexpr const char* kHeader = "mode frequency_hz gamma_x gamma_y gamma_z mass_x mass_y mass_z\n";
// Follows directly on the reason the reader gives, hence the leading semicolon. The table of
// broken inputs stores its messages without this ending and joins it on when it compares.
constexpr const char* kMadeBy =
    "; tqs solve (of a model meshed with C3D20R), or tqs import-ccx with --dat, writes it from "
    "ccx's .dat file of the frequency step";

// Two modes of a plate: the first bends it (z), the second sways it in x and y.
TQS_ModalParticipation TwoModes() {
  TQS_ModalParticipation data;
  // The fields are the mode number, the frequency, the three factors and the three masses. Each
  // mass is the square of its factor, rounded: 0.003999608 squared gives 1.599686e-05.
  data.modes.push_back({1,
                        633.952,
                        {2.7911e-09, 5.577807e-09, 0.003999608},
                        {7.79024e-18, 3.111193e-17, 1.599686e-05}});
  data.modes.push_back({2,
                        1908.672,
                        {-0.004251691, 0.002443552, 3.808195e-09},
                        {1.807688e-05, 5.970946e-06, 1.450235e-17}});
  data.totalMass = 2.433454e-05;
  return data;
}

// Compared character by character with the writer's output. No value has more than seven
// significant digits, and one with fewer, such as 2.7911e-09, is written without padding zeros.
constexpr const char* kTwoModesText =
    "mode frequency_hz gamma_x gamma_y gamma_z mass_x mass_y mass_z\n"
    "1 633.952 2.7911e-09 5.577807e-09 0.003999608 7.79024e-18 3.111193e-17 1.599686e-05\n"
    "2 1908.672 -0.004251691 0.002443552 3.808195e-09 1.807688e-05 5.970946e-06 1.450235e-17\n"
    "total_mass 2.433454e-05\n";

TEST(ModalParticipationFile, WritesHeaderModesAndTotalAndReadsThemBackExactly) {
  EXPECT_EQ(TQS_FormatModalParticipation(TwoModes()), kTwoModesText);
  EXPECT_TRUE(TQS_IsModalParticipationText(kTwoModesText));
  EXPECT_FALSE(TQS_IsModalParticipationText("Displacements of mode 1\n"));

  // Windows line ends, runs of blanks and trailing empty lines read alike.
  std::string crlf;
  for (char c : std::string(kTwoModesText))
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // The offset 10 is the length of the word total_mass, so the two blanks and the tab land between
  // the word and the blank already in front of its number.
  crlf.insert(crlf.find("total_mass") + 10, "  \t");
  // The second text ends in two more line ends, one of each kind. Empty lines are accepted there
  // because they follow the total_mass line; one in front of it is refused in the next test.
  for (const std::string& text : {std::string(kTwoModesText), crlf + "\r\n\n"}) {
    TQS_FileError error;
    const auto read = TQS_ParseModalParticipation(text, "m.txt", error);
    ASSERT_TRUE(read) << error.line << ": " << error.message;
    ASSERT_EQ(read->modes.size(), 2u);
    const TQS_ModeParticipation& sway = read->modes[1];
    EXPECT_EQ(sway.mode, 2);
    EXPECT_EQ(sway.frequencyHz, 1908.672);
    EXPECT_EQ(sway.gamma, (std::array<double, 3>{-0.004251691, 0.002443552, 3.808195e-09}));
    EXPECT_EQ(sway.effectiveMass,
              (std::array<double, 3>{1.807688e-05, 5.970946e-06, 1.450235e-17}));
    EXPECT_EQ(read->totalMass, 2.433454e-05);
  }
}

// The line counts from 1 with the header as the first, and is 0 where there is no line to blame,
// as for an empty text.
struct Malformed {
  const char* what;
  std::string text;
  long line;
  std::string message;
};

// Each fault is named by its line and says which command writes the file.
TEST(ModalParticipationFile, RefusesEveryMalformedLineNamingItsLine) {
  const std::string one = "1 100 0 0 0.5 0 0 0.25\n";
  // kHeader is a plain pointer, so it has to become a std::string before a literal can be added to
  // it. Joined with one, which is a string already, it can stand as it is.
  const std::vector<Malformed> cases = {
      {"empty", "", 0, "the file is empty"},
      {"another file", "Displacements of mode 1\n", 1,
       "not a modal participation file: the first line must be 'mode frequency_hz gamma_x gamma_y "
       "gamma_z mass_x mass_y mass_z'"},
      {"header only", kHeader, 1, "no mode line and no total_mass line"},
      {"cut short", kHeader + one, 2, "the file ends before its total_mass line"},
      {"total first", std::string(kHeader) + "total_mass 1\n", 2,
       "the total_mass line comes before any mode"},
      {"mode 0", std::string(kHeader) + "0 100 0 0 0.5 0 0 0.25\n", 2,
       "mode 0 where mode 1 comes next: modes are numbered from 1 in order"},
      {"gap", kHeader + one + "3 200 0 0 0.5 0 0 0.25\n", 3,
       "mode 3 where mode 2 comes next: modes are numbered from 1 in order"},
      {"word", std::string(kHeader) + "one 100 0 0 0.5 0 0 0.25\n", 2,
       "'one' is neither a mode number nor total_mass"},
      {"short", std::string(kHeader) + "1 100 0 0 0.5 0 0\n", 2,
       "mode 1 has 7 fields; a mode line is 'mode frequency_hz gamma_x gamma_y gamma_z mass_x "
       "mass_y mass_z'"},
      {"long", std::string(kHeader) + "1 100 0 0 0.5 0 0 0.25 9\n", 2,
       "mode 1 has 9 fields; a mode line is 'mode frequency_hz gamma_x gamma_y gamma_z mass_x "
       "mass_y mass_z'"},
      {"text", std::string(kHeader) + "1 100 0 0 0.5x 0 0 0.25\n", 2,
       "gamma_z '0.5x' is not a finite number"},
      {"nan", std::string(kHeader) + "1 100 0 0 0.5 0 0 nan\n", 2,
       "mass_z 'nan' is not a finite number"},
      {"zero frequency", std::string(kHeader) + "1 0 0 0 0.5 0 0 0.25\n", 2,
       "the frequency '0' of mode 1 is not above zero"},
      {"descending", kHeader + one + "2 99 0 0 0.5 0 0 0.25\n", 3,
       "the frequency '99' of mode 2 is below the one of mode 1: modes are in ascending order"},
      {"negative mass", std::string(kHeader) + "1 100 0 0 0.5 -1e-9 0 0.25\n", 2,
       "mass_x '-1e-9' of mode 1 is negative"},
      {"empty line", kHeader + one + "\ntotal_mass 1\n", 3,
       "an empty line before the total_mass line"},
      {"total twice", kHeader + one + "total_mass 1 2\n", 3,
       "the total_mass line holds one number, the total mass"},
      {"zero total", kHeader + one + "total_mass 0\n", 3, "the total mass '0' is not above zero"},
      {"after total", kHeader + one + "total_mass 1\n2 200 0 0 0.5 0 0 0.25\n", 4,
       "text after the total_mass line"},
  };
  for (const Malformed& c : cases) {
    // A new error object for each case, so that nothing left by the case before can make this one
    // pass.
    TQS_FileError error;
    // The parser works on the text alone. The path is a mere label here: no such file is written,
    // and the name has to come back in the error.
    EXPECT_FALSE(TQS_ParseModalParticipation(c.text, "DIR/modal_participation.txt", error))
        << c.what;
    EXPECT_EQ(error.file, "DIR/modal_participation.txt") << c.what;
    EXPECT_EQ(error.line, c.line) << c.what;
    EXPECT_EQ(error.message, c.message + kMadeBy) << c.what;
  }
  // Repeated frequencies (a symmetric board) are two modes, not a fault.
  TQS_FileError error;
  // A mode is refused only when its frequency is below the one before: 100 after 100 passes, while
  // 99 after 100 is a fault in the table above.
  EXPECT_TRUE(TQS_ParseModalParticipation(kHeader + one + "2 100 0 0.5 0 0 0.25 0\ntotal_mass 1\n",
                                          "m", error));
}

class ModalParticipationFileOnDisk : public InputFixture {};

TEST_F(ModalParticipationFileOnDisk, IsWrittenWholeAndAMissingFileSaysWhoMakesIt) {
  const std::string path = dir.file("modal_participation.txt");
  ASSERT_TRUE(TQS_WriteModalParticipation(path, TwoModes()));
  TQS_FileError error;
  const auto read = TQS_ReadModalParticipation(path, error);
  ASSERT_TRUE(read) << error.message;
  EXPECT_EQ(TQS_FormatModalParticipation(*read), kTwoModesText);

  const std::string missing = dir.file("none.txt");
  // The error object has already been through the successful read, so this call has to fill in
  // file, line and message itself.
  EXPECT_FALSE(TQS_ReadModalParticipation(missing, error));
  EXPECT_EQ(error.file, missing);
  EXPECT_EQ(error.line, 0);
  EXPECT_EQ(error.message, std::string("cannot be opened for reading") + kMadeBy);

  // A directory that is not there: nothing written, the failure reported as an output's.
  const std::string nowhere = dir.file("no-such-dir/modal_participation.txt");
  EXPECT_FALSE(TQS_WriteModalParticipation(nowhere, TwoModes()));
  // Calling back() on an empty vector is undefined, so the test has to stop here if nothing was
  // reported.
  ASSERT_FALSE(diagnostics.empty());
  EXPECT_EQ(diagnostics.back().subject, TQS_Diagnostic::Output);
}

}  // namespace
