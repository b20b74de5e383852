// tqs import-ccx: the analysis directory made from a ccx result file, its errors, and the
// replacement of an existing directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ccx/ccx_import.h"
#include "support/test_files.h"
#include "tqs/app.h"
#include "tqsolver/analysis_config.h"
#include "tqsolver/frequency.h"
#include "tqsolver/host.h"
#include "tqsolver/solver.h"
#include "tqsolver/solver_config.h"

namespace {

namespace fs = std::filesystem;
using tqs::cli::CcxImportError;
using tqs::cli::CcxImportOptions;
using tqs::cli::CcxImportSummary;

// The 30-node, three-mode cantilever of tests/data/ccx (see its README); the plate's top face
// is z = 1.
const std::string kPlate = std::string(TQS_TEST_DATA_DIR) + "/ccx/plate.frd";
// ccx's printout of the same run: eigenvalues, participation factors, effective masses.
const std::string kPlateDat = std::string(TQS_TEST_DATA_DIR) + "/ccx/plate.dat";

// Entry i is line i + 1, without its newline; a final newline adds no empty entry, so the size
// equals the number of lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Lists one level, names beginning with a dot included, so the .d01 files show. A set, because
// directory_iterator promises no order.
std::set<std::string> Entries(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// GoogleTest builds a new fixture for each test, so each starts with its own temporary directory
// and an output path at which nothing exists yet. A test that needs an earlier analysis there
// creates it itself.
class ImportCcx : public ::testing::Test {
 protected:
  // The smallest set of options that imports: neither an equation count nor a .dat is given, and
  // the tests that need them add them. boardTopZ is the z of the plate's top face.
  CcxImportOptions Options(const std::string& frd = kPlate) const {
    CcxImportOptions o;
    o.frdPath = frd;
    o.outDir = out;
    o.boardTopZ = 1.0;
    return o;
  }
  std::string Read(const char* name) const { return tqs_test::ReadFile(fs::path(out) / name); }
  // A copy of the plate file with the lines first..last (1-based, inclusive) removed.
  std::string PlateWithout(long first, long last) const {
    std::vector<std::string> lines = Lines(tqs_test::ReadFile(kPlate));
    lines.erase(lines.begin() + (first - 1), lines.begin() + last);
    std::string text;
    for (const auto& l : lines) text += l + '\n';
    return dir.write("edited.frd", text);
  }
  // Replaces one line in place, so the other lines keep their numbers. Like PlateWithout it writes
  // edited.frd, so a second call in one test overwrites the first file.
  std::string PlateWithLine(long number, const std::string& replacement) const {
    std::vector<std::string> lines = Lines(tqs_test::ReadFile(kPlate));
    lines[static_cast<std::size_t>(number - 1)] = replacement;
    std::string text;
    for (const auto& l : lines) text += l + '\n';
    return dir.write("edited.frd", text);
  }
  // Every entry beside the output directory: staging leftovers would show here.
  std::set<std::string> Siblings() const { return Entries(dir.path()); }

  // Must stay declared before out: members are initialised in the order of declaration, and the
  // initialiser of out calls dir.
  tqs_test::TempDir dir;
  std::string out = dir.file("board");
};

TEST_F(ImportCcx, WritesTheResultsFileWithEveryModeFrequency) {
  CcxImportSummary summary;
  auto error = tqs::cli::ImportCcx(Options(), summary);
  ASSERT_FALSE(error) << error->file << ":" << error->line << ": " << error->message;
  EXPECT_EQ(summary.nodes, 30);
  // With no count in the options, the import takes three equations a node: 3 * 30 = 90.
  EXPECT_EQ(summary.equations, 90);
  ASSERT_EQ(summary.modes.size(), 3u);
  // The frequencies are numbers written anew, not copied text, so the .frd's 12117.25070 loses its
  // trailing zero. The other digits must survive, because the solver reads its frequencies from
  // this import.
  EXPECT_EQ(Read("results.qslv"), R"(CalculiX frequency step plate.frd, imported by tqs import-ccx
Number of equations : 90
----------------------
Mode  Frequency (Hz)
----------------------
Mode 1 Freq 6861.082146
Mode 2 Freq 12117.2507
Mode 3 Freq 19600.15833
)");
  EXPECT_EQ(Entries(out),
            (std::set<std::string>{".d01", ".d02", ".d03", "model.qmod", "result-1.qdis",
                                   "result-1.qstr", "result-2.qdis", "result-2.qstr",
                                   "result-3.qdis", "result-3.qstr", "results.qslv"}));
  EXPECT_EQ(Siblings(), (std::set<std::string>{"board"}));
}

TEST_F(ImportCcx, ShiftsTheModelSoThatTheTopFaceIsAtZeroAndKeepsTheFrdDigits) {
  CcxImportSummary summary;
  ASSERT_FALSE(tqs::cli::ImportCcx(Options(), summary));
  std::vector<std::string> model = Lines(Read("model.qmod"));
  // Two heading lines and 30 nodes, so node n is at index n + 1. With 5 x 3 nodes in a layer, node
  // 16 is the first of the top layer.
  ASSERT_EQ(model.size(), 32u);
  EXPECT_EQ(model[0], "30");
  EXPECT_EQ(model[1], "id x y z (board frame: top face at z = 0, model z - 1)");
  EXPECT_EQ(model[2], "1 0 0 -1");  // node 1 at (0, 0, 0): the bottom face
  EXPECT_EQ(model[5], "4 15 0 -1");
  EXPECT_EQ(model[17], "16 0 0 0");  // node 16 at (0, 0, 1): the top face
  EXPECT_EQ(model[31], "30 20 10 0");
}

TEST_F(ImportCcx, WritesEachModeShapeTwiceUnderTheNamesOfBothReaders) {
  CcxImportSummary summary;
  ASSERT_FALSE(tqs::cli::ImportCcx(Options(), summary));
  const std::string d01 = Read(".d01");
  // The two names must hold identical bytes, so that both readers see the same mode shape.
  EXPECT_EQ(d01, Read("result-1.qdis"));
  EXPECT_EQ(Read(".d03"), Read("result-3.qdis"));
  std::vector<std::string> lines = Lines(d01);
  // One heading and 30 nodes: index n is node n.
  ASSERT_EQ(lines.size(), 31u);
  // Three words, three integers (mode, nodes, components), the factor 1 (ccx's generalised mass
  // of a mass-normalised mode) and a word.
  EXPECT_EQ(lines[0], "Displacements of mode 1 30 3 1 mass-normalised");
  EXPECT_EQ(lines[1], "1 0 0 0");
  // Line 76 of the .frd: " -1         2-2.85208E+01-1.24729E+00-1.52018E+02".
  EXPECT_EQ(lines[2], "2 -28.5208 -1.24729 -152.018");
  // Line 229, mode 2: " -1        27 5.90953E+01 3.48977E+01-3.52516E+02".
  EXPECT_EQ(Lines(Read(".d02"))[27], "27 59.0953 34.8977 -352.516");
}

TEST_F(ImportCcx, WritesTheVonMisesStressOfEveryNode) {
  CcxImportSummary summary;
  ASSERT_FALSE(tqs::cli::ImportCcx(Options(), summary));
  std::vector<std::string> lines = Lines(Read("result-3.qstr"));
  // One heading and 30 nodes, so the last index, 30, is node 30.
  ASSERT_EQ(lines.size(), 31u);
  EXPECT_EQ(lines[0], "Node von-Mises-stress of mode 3 at 19600.15833 Hz, 30 nodes");
  // Line 405, node 30 of mode 3: sxx -867954, syy -283084, szz -261232, sxy 228730,
  // syz 3234.06, szx -17083.9. Differences -584870, -21852, 606722: half their squares
  // 3.553313e11; three times the shear squares 1.578592e11; root of the sum 716372.95.
  EXPECT_EQ(lines[30], "30 716372.948");
  // The space after the 1 matters: without it, a line for node 10 would pass as well.
  EXPECT_EQ(lines[1].substr(0, 2), "1 ");
}

// The stress is the root of half the squared differences of the normal stresses plus three times
// the squared shears. Uniaxial 100 gives (10000 + 0 + 10000) / 2 = 10000, hence 100; a single
// shear of 10 gives 3 * 100 = 300, hence 10 times the root of 3; equal normal stresses have no
// differences and give 0.
TEST(VonMises, OfPureStatesByHand) {
  const double uniaxial[6] = {100, 0, 0, 0, 0, 0};
  const double shear[6] = {0, 0, 0, 0, 0, 10};
  const double hydrostatic[6] = {-5, -5, -5, 0, 0, 0};
  EXPECT_DOUBLE_EQ(tqs::cli::VonMises(uniaxial), 100.0);
  EXPECT_DOUBLE_EQ(tqs::cli::VonMises(shear), 10.0 * std::sqrt(3.0));
  EXPECT_DOUBLE_EQ(tqs::cli::VonMises(hydrostatic), 0.0);
}

// The solver runs both analyses on the import, bounding-box files beside it.
TEST_F(ImportCcx, IsAcceptedByBothAnalyses) {
  // The directory and its bounding-box files exist before the import, which has to carry them over
  // into the new analysis for the solver to find them there.
  fs::create_directory(out);
  tqs_test::WriteFile(fs::path(out) / "bbox.txt",
                      "U1 F V 1 Top 2 (5,2,0) (9,2,0) (9,6,0) (5,6,0)\n");
  tqs_test::WriteFile(fs::path(out) / "bbox_simplified.txt", "U1 a b c d e f g h 1\n");
  CcxImportOptions options = Options();
  // Differs from the 90 the import would work out by itself, so the 72 looked for in summary.log
  // below shows that the given count reached the solver.
  options.equations = 72;
  CcxImportSummary summary;
  ASSERT_FALSE(tqs::cli::ImportCcx(options, summary));

  TQS_ProcessSettings process;
  process.analysisDir = out;
  process.logFile = dir.file("solver.log");
  // Set before either solver is made, so that both work on the imported directory. The log goes
  // beside that directory, not into it.
  TQS_SetProcessSettings(process);
  // Both analyses run on the same import, so the second must also cope with what the first left in
  // the directory.
  for (_tq_solver_value analysis : {ETQ_Transition, ETQ_Stress}) {
    SCOPED_TRACE(analysis);
    TQSSolverConfig settings;
    settings.set_SolverValue(analysis);
    // Declared outside the inner block, so that the frequencies outlive the solver and are checked
    // after it has been destroyed.
    TQS_Frequency freq;
    {
      TQS_Solver2 solver(1.0, &settings);
      ASSERT_EQ(solver.Calculate(), ETQS_No_Error);
      freq = solver.GetFrequencyData();
      ZNS_List parts;
      solver.GetParts(parts);
      parts.clearAndDestroy();
    }
    EXPECT_EQ(freq.get_NumSF(), 3);
    // Filled from index 1: hz[1] is mode 1 and hz[3] mode 3, and hz[0] is not looked at. The
    // comparisons are exact, because the decimal text must come back as the same double.
    double hz[TQS_MaxModes];
    freq.get_SFrequencies(hz);
    EXPECT_EQ(hz[1], 6861.082146);
    EXPECT_EQ(hz[3], 19600.15833);
    EXPECT_NE(tqs_test::ReadFile(fs::path(out) / "summary.log").find("Number of Equations: 72\n"),
              std::string::npos);
  }
}

TEST_F(ImportCcx, RefusesModesThatAreIncompleteOrOutOfOrder) {
  struct Case {
    const char* what;
    // A function rather than a path, because the cases write the same edited.frd. Were the files
    // made while the table is built, each would overwrite the one before, and all cases would read
    // the last.
    std::function<std::string()> frd;
    long line;
    std::string message;
  };
  const std::string mode4 =
      "    1PMODE                         4                                  ";
  const Case cases[] = {
      // Mode 2's STRESS block is lines 234-278; mode 3 begins at line 325, then at 280.
      {"mode 2 without stresses", [&] { return PlateWithout(234, 278); }, 280,
       "mode 2 (its results begin at line 197) has no STRESS block; request *NODE FILE U and "
       "*EL FILE S"},
      // Mode 1's DISP block is lines 63-105; its STRESS block then begins at line 69 and mode 2
      // at line 154.
      {"mode 1 without displacements", [&] { return PlateWithout(63, 105); }, 154,
       "mode 1 (its results begin at line 69) has no DISP block; request *NODE FILE U and "
       "*EL FILE S"},
      {"a mode skipped", [&] { return PlateWithLine(324, mode4); }, 325,
       "DISP block of mode 4 follows mode 2: modes must follow each other from 1"},
      {"a mode without its number", [&] { return PlateWithout(68, 68); }, 68,
       "DISP block: no 1PMODE line gives its mode number"},
      {"a static step",
       [&] {
         return PlateWithLine(
             69, "  100CL  101 6861.082146          30                     2    1STATIC     1");
       },
       69,
       "DISP block: a result of a STATIC step; only the results of a frequency step (MODAL) are "
       "imported"},
      {"a mode whose blocks disagree on the frequency",
       [&] {
         return PlateWithLine(
             112, "  100CL  101 6861.082147          30                     2    1MODAL      1");
       },
       112,
       "STRESS block of mode 1: frequency 6861.082147 Hz differs from the mode's 6861.082146 Hz at "
       "line 69"},
      {"a file without modes", [&] { return PlateWithout(63, 446); }, 63,
       "no mode results: write the step with *FREQUENCY, *NODE FILE U and *EL FILE S"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Called once for each case, just before the import, because the next case overwrites the
    // file.
    const std::string frd = c.frd();
    CcxImportSummary summary;
    auto error = tqs::cli::ImportCcx(Options(frd), summary);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, CcxImportError::Kind::Data);
    EXPECT_EQ(error->file, frd);
    EXPECT_EQ(error->line, c.line);
    EXPECT_EQ(error->message, c.message);
    // A refused file must leave nothing behind: no output directory, and no staging directory
    // beside the input.
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(Siblings(), (std::set<std::string>{"edited.frd"}));
  }
}

TEST_F(ImportCcx, LeavesAnExistingDirectoryAsItWasWhenTheImportFails) {
  fs::create_directory(out);
  tqs_test::WriteFile(fs::path(out) / "bbox.txt", "U1\n");
  tqs_test::WriteFile(fs::path(out) / "results.qslv", "old\n");
  const std::string bad = PlateWithout(300, 446);  // cut inside mode 2
  CcxImportSummary summary;
  auto error = tqs::cli::ImportCcx(Options(bad), summary);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind, CcxImportError::Kind::Data);
  // Neither new files nor changed old ones: the earlier results.qslv keeps its text too.
  EXPECT_EQ(Entries(out), (std::set<std::string>{"bbox.txt", "results.qslv"}));
  EXPECT_EQ(Read("results.qslv"), "old\n");
  EXPECT_EQ(Siblings(), (std::set<std::string>{"board", "edited.frd"}));
}

// An import sorts the files of an existing directory three ways: the user's stay in place, results
// of the old modes are deleted, and the outputs of earlier solver runs move into a superseded-
// folder inside the directory. A file name that falls into the wrong group here means lost user
// data or results that do not belong to the new modes.
TEST_F(ImportCcx, KeepsTheUsersFilesOfAReplacedDirectoryAndSetsTheOldRunsOutputsAside) {
  fs::create_directories(fs::path(out) / "notes");
  // The solve's logs and ccx's printout are the solve's to replace.
  const char* kept[] = {"bbox.txt",
                        "bbox_simplified.txt",
                        "params.txt",
                        "notes/placement.csv",
                        "result-1.qstr.bak",
                        ".dxf",
                        "gmsh.log",
                        "ccx.log",
                        "ccx.dat"};
  // The import has three modes, so it would not overwrite the mode 4 files; left in place, they
  // would pass for part of the new analysis. The participation file goes because no .dat is given
  // here.
  const char* dropped[] = {".d04",
                           "result-4.qdis",
                           "result-4.qstr",
                           "results.qslv.partial",
                           "modal_participation.txt",
                           "node_parts.txt"};
  // Kept in byte order, capitals before small letters, because it is compared with a sorted list;
  // a new name has to go in at its place.
  const std::vector<std::string> setAside = {
      "FailedParts.txt", "ZN_DMA_PartData.log", "ZN_SMA_PartData.log", "ZN_Trans_U1.log",
      "board_map.svg",   "life_results.txt",    "report.html",         "solver.log",
      "summary.log",     "transition_trace.log"};
  // Each file holds its own name, so a file that ended up under another name would show in the
  // comparisons below.
  for (const char* name : kept) tqs_test::WriteFile(fs::path(out) / name, std::string(name) + "\n");
  for (const char* name : dropped) tqs_test::WriteFile(fs::path(out) / name, "stale\n");
  for (const std::string& name : setAside) tqs_test::WriteFile(fs::path(out) / name, name);
  CcxImportSummary summary;
  ASSERT_FALSE(tqs::cli::ImportCcx(Options(), summary));
  for (const char* name : kept) {
    SCOPED_TRACE(name);
    EXPECT_EQ(tqs_test::ReadFile(fs::path(out) / name), std::string(name) + "\n");
  }
  for (const char* name : dropped) EXPECT_FALSE(fs::exists(fs::path(out) / name)) << name;
  EXPECT_TRUE(fs::exists(fs::path(out) / ".d03"));
  // The folder of old outputs lies inside the analysis directory, so nothing new may appear beside
  // it.
  EXPECT_EQ(Siblings(), (std::set<std::string>{"board"}));

  // rfind with position 0 tests for a prefix. The rest of the name is a time, which changes from
  // run to run, so its length alone is checked, against a sample.
  ASSERT_EQ(summary.setAsideDir.rfind("superseded-", 0), 0u) << summary.setAsideDir;
  EXPECT_EQ(summary.setAsideDir.size(), std::string("superseded-20261225T170502Z").size());
  std::vector<std::string> moved = summary.setAside;
  // Sorted on a copy, because the order in which the files were moved is not part of what is
  // tested.
  std::sort(moved.begin(), moved.end());
  EXPECT_EQ(moved, setAside);
  for (const std::string& name : setAside) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(fs::exists(fs::path(out) / name));
    EXPECT_EQ(tqs_test::ReadFile(fs::path(out) / summary.setAsideDir / name), name);
  }
  // An import within the same second sets the next outputs aside under a name of their own.
  tqs_test::WriteFile(fs::path(out) / "FailedParts.txt", "newer");
  CcxImportSummary second;
  ASSERT_FALSE(tqs::cli::ImportCcx(Options(), second));
  EXPECT_NE(second.setAsideDir, summary.setAsideDir);
  EXPECT_EQ(tqs_test::ReadFile(fs::path(out) / second.setAsideDir / "FailedParts.txt"), "newer");
  // The first folder must survive the second import with its own copy, not be replaced or merged.
  EXPECT_EQ(tqs_test::ReadFile(fs::path(out) / summary.setAsideDir / "FailedParts.txt"),
            "FailedParts.txt");
  // Nothing to set aside: no folder.
  CcxImportSummary third;
  ASSERT_FALSE(tqs::cli::ImportCcx(Options(), third));
  EXPECT_EQ(third.setAsideDir, "");
}

TEST_F(ImportCcx, IntoALinkReplacesTheDirectoryItNamesAndKeepsTheLink) {
  tqs_test::TempDir elsewhere;
  // Creating symbolic links can be refused by the system, so the test is skipped there instead of
  // failing.
  if (!tqs_test::CanMakeSymlinks(elsewhere)) GTEST_SKIP() << "no symbolic links here";
  // The real directory lies in another temporary directory than the link, so leftovers beside the
  // link and beside its target can be told apart.
  const fs::path real = elsewhere.path() / "analysis";
  fs::create_directory(real);
  tqs_test::WriteFile(real / "bbox.txt", "U1\n");
  fs::create_directory_symlink(real, out);
  CcxImportSummary summary;
  ASSERT_FALSE(tqs::cli::ImportCcx(Options(), summary));
  EXPECT_TRUE(fs::is_symlink(out));
  // Still the same target: the swap has to happen at the directory the link names. Replacing the
  // path itself would put a plain directory where the link was and leave the real one out of date.
  EXPECT_EQ(fs::read_symlink(out), real);
  EXPECT_TRUE(fs::exists(real / "results.qslv"));
  EXPECT_EQ(tqs_test::ReadFile(real / "bbox.txt"), "U1\n");
  EXPECT_EQ(Siblings(), (std::set<std::string>{"board"}));
  // No staging directory may remain beside the target, just as the check before finds none beside
  // the link.
  EXPECT_EQ(tqs_test::NamesIn(elsewhere.path()), std::vector<std::string>{"analysis"});
}

// A solve's own files of the new analysis are in it when it appears, in place of the old ones.
TEST_F(ImportCcx, FilesWrittenBeforeTheSwapAppearWithTheNewDirectory) {
  fs::create_directory(out);
  // An import by itself leaves a ccx.dat in place, as an earlier test shows, so here the staged
  // file must win over the old one.
  tqs_test::WriteFile(fs::path(out) / "ccx.dat", "old printout\n");
  CcxImportOptions options = Options();
  // Stays 0 if the callback is never called, so the check for 3 below also shows that it ran.
  std::size_t modesSeen = 0;
  // Called once the results are written to the staging directory but before that directory takes
  // the place of out. What the callback writes there appears together with the results, so out
  // never shows new modes with an old printout.
  options.beforeSwap = [&](const fs::path& staged, const CcxImportSummary& summary) {
    EXPECT_NE(staged, fs::path(out));
    EXPECT_TRUE(fs::exists(staged / "results.qslv"));
    modesSeen = summary.modes.size();
    tqs_test::WriteFile(staged / "ccx.dat", "new printout\n");
  };
  CcxImportSummary summary;
  ASSERT_FALSE(tqs::cli::ImportCcx(options, summary));
  EXPECT_EQ(modesSeen, 3u);
  EXPECT_EQ(Read("ccx.dat"), "new printout\n");
}

// The .dat's rows, with the .frd's more precise frequencies.
TEST_F(ImportCcx, WritesTheModalParticipationOfTheDatBesideTheUnscaledModes) {
  CcxImportOptions options = Options();
  options.datPath = kPlateDat;
  // Needed along with the .dat: a count above three a node makes the import refuse its factors,
  // and 72 is under the limit of 3 * 30 = 90.
  options.equations = 72;
  CcxImportSummary summary;
  auto error = tqs::cli::ImportCcx(options, summary);
  ASSERT_FALSE(error) << error->file << ":" << error->line << ": " << error->message;
  EXPECT_TRUE(summary.participation);
  // For these mass-normalised modes an effective mass is the square of its factor: mode 1 has
  // gamma_z -0.0009834416, whose square is the mass_z of 9.671574e-07.
  EXPECT_EQ(Read("modal_participation.txt"),
            "mode frequency_hz gamma_x gamma_y gamma_z mass_x mass_y mass_z\n"
            "1 6861.082146 1.302737e-18 -4.343791e-17 -0.0009834416 1.697123e-36 1.886852e-33 "
            "9.671574e-07\n"
            "2 12117.2507 -8.142104e-19 7.564004e-18 7.189074e-16 6.629386e-37 5.721416e-35 "
            "5.168278e-31\n"
            "3 19600.15833 -9.334303e-19 0.0009785811 -4.162613e-17 8.712921e-37 9.57621e-07 "
            "1.732735e-33\n"
            "total_mass 1.308333e-06\n");
}

TEST_F(ImportCcx, RefusesADatOfAnotherRunAndDropsAStaleParticipationFile) {
  fs::create_directories(out);
  tqs_test::WriteFile(fs::path(out) / "modal_participation.txt", "stale\n");
  const std::string other = dir.write("other.dat", [] {
    std::string text = tqs_test::ReadFile(kPlateDat);
    // Changes one digit of mode 2's frequency, 12117.25 to 12117.45 Hz. The .dat has just seven
    // digits, so 12117.25 must still match the .frd's 12117.2507, as the test before shows, while
    // a gap of 0.2 Hz must not. Were the number absent, replace would throw and the test fail
    // rather than pass on an unchanged copy.
    text.replace(text.find("0.1211725E+05"), 13, "0.1211745E+05");
    return text;
  }());
  CcxImportOptions options = Options();
  options.datPath = other;
  options.equations = 72;
  CcxImportSummary summary;
  auto error = tqs::cli::ImportCcx(options, summary);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind, CcxImportError::Kind::Data);
  EXPECT_EQ(error->file, other);
  EXPECT_EQ(error->message,
            "mode 2 at 12117.45 Hz, in the result file at 12117.2507 Hz: the two files are not of "
            "the same run");
  // The stale file goes with a successful import alone; the refused ones leave it as it was.
  EXPECT_EQ(Read("modal_participation.txt"), "stale\n");

  // Incompatible-mode bricks, told by more than three equations a node (ccx solved 144 for the
  // same cantilever of C3D8I elements, and printed participation factors ten times too large).
  options.datPath = kPlateDat;
  // 144 exceeds 3 * 30 = 90, the most that 30 nodes with three displacements each can give.
  options.equations = 144;
  error = tqs::cli::ImportCcx(options, summary);
  ASSERT_TRUE(error);
  // The 87 is the length of the text compared with, and the 42 further down likewise; whoever
  // edits either text must change its number too.
  EXPECT_EQ(error->message.substr(0, 87),
            "ccx 2.20 prints the participation factors and effective masses of a model with "
            "incompat");
  EXPECT_NE(error->message.find(": ccx solved 144 equations for 30 nodes, more than three a node. "
                                "Mesh with C3D20R, or import without --dat"),
            std::string::npos);
  // Without a count the check for more than three equations a node cannot be made, so a .dat is
  // refused. An import without a .dat needs no count.
  options.equations.reset();
  error = tqs::cli::ImportCcx(options, summary);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->message.substr(0, 42), "needs the number of equations ccx printed ");
  EXPECT_EQ(Read("modal_participation.txt"), "stale\n");

  // An import without the .dat: the old file described the old modes.
  ASSERT_FALSE(tqs::cli::ImportCcx(Options(), summary));
  EXPECT_FALSE(summary.participation);
  EXPECT_FALSE(fs::exists(fs::path(out) / "modal_participation.txt"));
}

TEST_F(ImportCcx, RefusesAnOutputPathThatIsAFile) {
  tqs_test::WriteFile(out, "not a directory\n");
  CcxImportSummary summary;
  auto error = tqs::cli::ImportCcx(Options(), summary);
  ASSERT_TRUE(error);
  // Kind Output, not Data: the fault lies with the path to write to, and the command gives it an
  // exit status of its own.
  EXPECT_EQ(error->kind, CcxImportError::Kind::Output);
  EXPECT_EQ(error->message, out + ": exists and is not a directory");
  EXPECT_EQ(tqs_test::ReadFile(out), "not a directory\n");
}

// The command as a user runs it: exit status, and the error line on stderr.
class ImportCcxCommand : public ImportCcx {
 protected:
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"tqs", "import-ccx"});
    // Built after the insert, which may move the strings. The pointers lead into args, a copy
    // owned by this call, so they stay valid until Main returns.
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    return tqs::cli::Main(static_cast<int>(argv.size()), argv.data(), stdout_, stderr_);
  }
  // The underscores are needed: stdout and stderr are macros of the C library. Both streams gather
  // text over several calls of Run.
  std::ostringstream stdout_;
  std::ostringstream stderr_;
};

TEST_F(ImportCcxCommand, ImportsAndSaysWhat) {
  EXPECT_EQ(
      Run({kPlate, "--out", out, "--board-top-z", "1", "--equations", "72", "--dat", kPlateDat}),
      0);
  // The frequencies are shown here with six significant digits, so 12117.2507 becomes 12117.3;
  // results.qslv keeps the full number.
  EXPECT_EQ(stdout_.str(), "Imported 30 nodes and 3 modes into " + out + R"( (72 equations)
  mode 1: 6861.08 Hz
  mode 2: 12117.3 Hz
  mode 3: 19600.2 Hz
Wrote the participation factors and effective masses of 3 modes into modal_participation.txt
)");
  EXPECT_EQ(stderr_.str(), "");
  EXPECT_EQ(Lines(Read("results.qslv"))[1], "Number of equations : 72");
}

TEST_F(ImportCcxCommand, ExitsWithTheStatusOfEachFailure) {
  // Writes edited.frd before the table is built. The first use is as a damaged input; the last
  // case names the same file as its output path, where it stands for something that exists and is
  // not a directory.
  const std::string damaged =
      PlateWithLine(104, " -1        30 5.52O17E+01-1.83608E-02-1.58982E+03");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string error;  // the start of stderr
  };
  // The statuses follow the sysexits convention: 64 for wrong usage, 65 for bad input data, 66 for
  // an input that cannot be opened and 73 for an output that cannot be created. One case passes
  // the .frd as the .dat: it opens but holds no eigenvalue table, hence 65 and not 66.
  const Case cases[] = {
      {{kPlate, "--out", out}, 64, "tqs: error: --board-top-z is required"},
      {{kPlate, "--out", out, "--board-top-z", "1mm"},
       64,
       "tqs: error: --board-top-z: '1mm' is not a number"},
      {{kPlate, "--out", out, "--board-top-z", "1", "--equations", "0"},
       64,
       "tqs: error: --equations: '0' is not a whole number greater than 0"},
      {{damaged, "--out", out, "--board-top-z", "1"},
       65,
       "tqs: error: " + damaged +
           ":104: DISP block of mode 1, node 30: value 1 in columns 14-25 is ' 5.52O17E+01', not "
           "a number\n"},
      {{dir.file("missing.frd"), "--out", out, "--board-top-z", "1"},
       66,
       "tqs: error: " + dir.file("missing.frd") + ": cannot be opened for reading\n"},
      {{kPlate, "--out", out, "--board-top-z", "1", "--dat", dir.file("missing.dat")},
       66,
       "tqs: error: " + dir.file("missing.dat") + ": cannot be opened for reading\n"},
      {{kPlate, "--out", out, "--board-top-z", "1", "--dat", kPlate},
       65,
       "tqs: error: " + kPlate + ": no E I G E N V A L U E   O U T P U T block"},
      {{kPlate, "--out", dir.file("edited.frd"), "--board-top-z", "1"},
       73,
       "tqs: error: " + dir.file("edited.frd") + ": exists and is not a directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.size() > 4 ? c.args[4] : c.args[0]);
    // Run adds to the same stream each time, so the message of the case before has to be cleared
    // first.
    stderr_.str("");
    EXPECT_EQ(Run(c.args), c.status);
    EXPECT_EQ(stderr_.str().substr(0, c.error.size()), c.error);
    // Whatever the failure, nothing may have been created at the usual output path.
    EXPECT_FALSE(fs::exists(out));
  }
}

}  // namespace
