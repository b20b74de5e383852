// ccx's printout of a frequency step: the participation factors and effective masses read from
// a real .dat file, a later steady-state step passed over, and every malformed block refused.
#include "ccx/dat_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/test_files.h"

namespace {

// What ccx 2.20 printed for the three-mode cantilever of tests/data/ccx.
const std::string kPlateDat = std::string(TQS_TEST_DATA_DIR) + "/ccx/plate.dat";

// Feeds ReadDatModalData a real ccx printout, whole, extended or damaged in one place, and checks
// the modal data or the error it gives. PlateDat supplies the text, Replaced makes one change in
// it, and a TempDir holds the changed file, since the reader takes a path. Numbers are compared
// exactly, because the literals here are spelled as in the printout and so give the same doubles.
// Error messages and line numbers are compared exactly too, so the layout of plate.dat is part of
// the test.
std::string PlateDat() { return tqs_test::ReadFile(kPlateDat); }

// Changes only the first occurrence. When the text to change is missing, the test is marked as
// failed and the text comes back as it was, so a case cannot pass on a printout that was never
// damaged.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(DatModalData, ReadsTheTranslationsOfEveryModeAndTheTotalMass) {
  TQS_FileError error;
  const auto data = tqs::cli::ReadDatModalData(kPlateDat, error);
  ASSERT_TRUE(data) << error.line << ": " << error.message;
  ASSERT_EQ(data->modes.size(), 3u);
  // The rows as ccx printed them: frequency (cycles/time), then X, Y, Z of each block.
  const TQS_ModeParticipation& bend = data->modes[0];
  EXPECT_EQ(bend.mode, 1);
  EXPECT_EQ(bend.frequencyHz, 0.6861082E+04);
  // The brackets around the array keep the macro from taking the commas inside the braces as
  // separators between its arguments. Only the first three of the six numbers in a row, the
  // translations, are kept.
  EXPECT_EQ(bend.gamma, (std::array<double, 3>{0.1302737E-17, -0.4343791E-16, -0.9834416E-03}));
  // Each mass is the square of its factor, so the two blocks can be checked against each other:
  // 0.9834416E-03 squared is 0.9671574E-06.
  EXPECT_EQ(bend.effectiveMass,
            (std::array<double, 3>{0.1697123E-35, 0.1886852E-32, 0.9671574E-06}));
  const TQS_ModeParticipation& sway = data->modes[2];
  EXPECT_EQ(sway.frequencyHz, 0.1960016E+05);
  EXPECT_EQ(sway.gamma, (std::array<double, 3>{-0.9334303E-18, 0.9785811E-03, -0.4162613E-16}));
  EXPECT_EQ(sway.effectiveMass,
            (std::array<double, 3>{0.8712921E-36, 0.9576210E-06, 0.1732735E-32}));
  EXPECT_EQ(data->totalMass, 0.1308333E-05);
}

// A steady-state step after the frequency step prints participation factors of its own at every
// frequency; they are not the modes' and must not replace them.
TEST(DatModalData, PassesOverTheBlocksOfALaterSteadyStateStep) {
  tqs_test::TempDir dir;
  const std::string path = dir.write(
      "both.dat", PlateDat() +
                      "\n P A R T I C I P A T I O N   F A C T O R S   F O R   F R E Q U E N C Y    "
                      "0.5000000000000E+02 (CYCLES/TIME)\n\n"
                      " MODE NO    FREQUENCY               FACTOR\n"
                      "           (CYCLES/TIME)      REAL        IMAGINARY\n\n"
                      "      1   0.6861082E+04  -0.2479356E-05   0.1904858E-05\n"
                      "      2   0.1211725E+05  -0.7249723E-12   0.1203372E-11\n"
                      "      3   0.1960016E+05  -0.1272281E-11   0.2757583E-11\n\n"
                      " displacements (vx,vy,vz) for set TIP and time  0.5000000E+02\n\n"
                      "        30 -9.941766E-02 -9.938288E-02 -1.003801E-01\n");
  TQS_FileError error;
  const auto data = tqs::cli::ReadDatModalData(path, error);
  ASSERT_TRUE(data) << error.line << ": " << error.message;
  // The later step lists the same modes 1 to 3 under a heading that starts with the same words.
  // Had its rows been taken, -0.2479356E-05 would turn up for mode 1 and -0.7249723E-12 for mode
  // 2.
  EXPECT_EQ(data->modes[0].gamma[2], -0.9834416E-03);
  EXPECT_EQ(data->modes[1].gamma[0], -0.8142104E-18);
}

struct Broken {
  const char* what;
  std::string text;
  // 0 when a whole block is missing and no single line can be named.
  long line;
  std::string message;
};

TEST(DatModalData, RefusesMissingAndMalformedBlocksNamingTheLine) {
  const std::string plate = PlateDat();
  // Added only where a block is missing, since a damaged block does not mean that the wrong kind
  // of step was run.
  const std::string advice =
      "; write the .dat file with a *FREQUENCY step (ccx prints these blocks for it)";
  const std::string factors = "     P A R T I C I P A T I O N   F A C T O R S\n";
  const std::string row2 =
      "      2  -0.8142104E-18   0.7564004E-17   0.7189074E-15  -0.2952176E-02  -0.1051654E-13   "
      "0.1228943E-15\n";
  const std::vector<Broken> cases = {
      {"a static step", "\n S T E P       1\n\n displacements (vx,vy,vz) for set TIP\n", 0,
       "no E I G E N V A L U E   O U T P U T block" + advice},
      {"no totals", plate.substr(0, plate.find("     T O T A L")), 0,
       "no T O T A L   E F F E C T I V E   M A S S block" + advice},
      {"no factors", Replaced(plate, factors, "\n"), 0,
       "no P A R T I C I P A T I O N   F A C T O R S block" + advice},
      {"a mode left out", Replaced(plate, row2, ""), 17,
       "the P A R T I C I P A T I O N   F A C T O R S block: mode 3 where mode 2 comes next"},
      {"a number mistyped", Replaced(plate, "0.7564004E-17", "0.7564004F-17"), 17,
       "the P A R T I C I P A T I O N   F A C T O R S block: the row of mode 2 is not 6 numbers "
       "after the mode number"},
      {"no column header", Replaced(plate, "MODE NO.   X-COMPONENT", "MASS NO.   X-COMPONENT"), 14,
       "the P A R T I C I P A T I O N   F A C T O R S block has no 'MODE NO' column header"},
      {"a rigid-body mode",
       Replaced(plate, "0.1858425E+10   0.4310945E+05   0.6861082E+04",
                "0.0000000E+00   0.0000000E+00   0.0000000E+00"),
       8,
       "mode 1 has no frequency above zero: a board that can move as a rigid body has no response "
       "to a base motion; hold it with supports"},
      {"two frequency steps", plate + plate, 36,
       "a second frequency step (the first begins at line 2); the modal data of one frequency step "
       "are imported"},
  };
  tqs_test::TempDir dir;
  // The checks in the loop are not fatal, so one run shows every case that fails, and the trace
  // names it. The file is written anew under the same name for each case.
  for (const Broken& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.write("broken.dat", c.text);
    // Made afresh for each case, so that a message from the case before cannot satisfy the checks.
    TQS_FileError error;
    EXPECT_FALSE(tqs::cli::ReadDatModalData(path, error));
    EXPECT_EQ(error.file, path);
    EXPECT_EQ(error.line, c.line);
    EXPECT_EQ(error.message, c.message);
  }
}

}  // namespace
