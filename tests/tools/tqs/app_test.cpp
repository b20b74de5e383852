// The tqs command line as a whole: subcommands, help, and exit statuses of the real binary.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/test_files.h"
#include "tools/tqs/tqs_runner.h"

#if !defined(_WIN32)
#include <sys/wait.h>
#endif

using tqs_test::RunTqs;

// Drives the tqs command line as a user would and checks exit statuses, help texts and error
// messages. RunTqs takes the argument list and returns the status with standard output and
// standard error apart, so the tests can also tell which stream a text went to. Where TQS_BINARY
// is defined, a last test starts the real executable through the shell, with RunBinary building
// the command line and translating the status. Many help texts are compared literally, so
// rewording an option or a footer means changing the strings here as well.
TEST(TqsCommand, WithoutASubcommandIsAUsageError) {
  const auto r = RunTqs({});
  EXPECT_EQ(r.status, 64);
  EXPECT_NE(r.err.find("tqs: error: "), std::string::npos);
  EXPECT_NE(r.err.find("--help"), std::string::npos);
}

TEST(TqsCommand, AnUnknownSubcommandIsNamed) {
  const auto r = RunTqs({"frobnicate"});
  EXPECT_EQ(r.status, 64);
  EXPECT_NE(r.err.find("frobnicate"), std::string::npos) << r.err;
}

TEST(TqsCommand, HelpOfEachSubcommandGoesToStandardOutput) {
  struct Case {
    const char* command;
    const char* mentions;
  };
  // Each mentioned text belongs to one command's own help, so printing the general help for a
  // subcommand would not satisfy the check.
  const Case cases[] = {
      {"run", "--board-thickness"}, {"show", "--failed-parts"}, {"static", "TQ_PartData.log"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const auto r = RunTqs({c.command, "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(c.mentions), std::string::npos) << r.out;
    EXPECT_TRUE(r.err.empty());
  }
  const auto top = RunTqs({"--help"});
  EXPECT_EQ(top.status, 0);
  for (const char* sub : {"run", "show", "static"}) EXPECT_NE(top.out.find(sub), std::string::npos);
}

// Every command's help ends with the statuses it can end with, in the words of the one table or
// its own; every command can be given a wrong command line.
TEST(TqsCommand, EveryCommandsHelpEndsWithItsExitStatuses) {
  for (const char* command : {"run", "show", "static", "map", "params", "import-ccx", "placement",
                              "report", "model", "solve", "life", "converge", "help"}) {
    SCOPED_TRACE(command);
    const std::string help = RunTqs({command, "--help"}).out;
    // The search runs from the end and includes the newline before the footer, so the match must
    // begin a line. Asserting that it was found matters, because npos + 1 wraps to 0 and the whole
    // help would then pass for the footer.
    const std::size_t last = help.rfind("\nExit status: 0 success; ");
    ASSERT_NE(last, std::string::npos) << help;
    const std::string line = help.substr(last + 1);
    // The first newline must also be the last character. That one condition proves that the footer
    // is a single unwrapped line and that nothing follows it.
    EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
    EXPECT_NE(line.find("; 64 "), std::string::npos) << line;
  }
  struct Case {
    const char* command;
    const char* footer;
  };
  // These footers are compared whole, up to the final newline. The help command words status 64 in
  // its own way, which is why the loop above looks only for the number.
  const Case cases[] = {
      {"show",
       "Exit status: 0 success; 64 usage error; 66 the failed-parts file is missing or cannot be "
       "read (no run yet).\n"},
      {"map",
       "Exit status: 0 success; 64 usage error; 66 an input of the map cannot be read; 73 the SVG "
       "file was not written; 75 --no-wait and another run is using DIR.\n"},
      {"params",
       "Exit status: 0 success; 64 usage error; 66 the parameters file cannot be read (a run would "
       "stop).\n"},
      {"help", "Exit status: 0 success; 64 COMMAND is no command of tqs.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const std::string help = RunTqs({c.command, "--help"}).out;
    EXPECT_EQ(help.substr(help.rfind("Exit status:")), c.footer);
  }
}

TEST(TqsCommand, HelpCommandPrintsWhatHelpOptionsPrint) {
  EXPECT_EQ(RunTqs({"help"}).out, RunTqs({"--help"}).out);
  // Not run and show: the parser lists an option's exclusions in an order of its own.
  for (const char* command : {"static", "map", "params", "import-ccx"}) {
    SCOPED_TRACE(command);
    const auto r = RunTqs({"help", command});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, RunTqs({command, "--help"}).out);
  }
  // The run command is left out of the loop above, so its usage line alone shows that the right
  // help was printed.
  EXPECT_NE(RunTqs({"help", "run"}).out.find("\nUsage: tqs run [OPTIONS] DIR\n"),
            std::string::npos);
  const auto unknown = RunTqs({"help", "frobnicate"});
  EXPECT_EQ(unknown.status, 64);
  // Comparing all of standard error also rules out extra lines, such as a usage text after the
  // message.
  EXPECT_EQ(unknown.err,
            "tqs: error: unknown command 'frobnicate'\nRun 'tqs help' for the commands.\n");
}

TEST(TqsCommand, VersionNamesTheBuild) {
  const auto r = RunTqs({"--version"});
  EXPECT_EQ(r.status, 0);
  // The literals are joined at compile time, so the build must define TQS_TEST_VERSION as a quoted
  // string.
  EXPECT_EQ(r.out, "tqs " TQS_TEST_VERSION "\n");
}

// Every option names its value DIR, FILE or N (or lists its choices), never the parser's TEXT.
TEST(TqsCommand, OptionPlaceholdersAreDirFileOrN) {
  for (const char* command : {"run", "show", "static", "map", "params", "import-ccx", "placement",
                              "report", "model", "solve", "help"}) {
    SCOPED_TRACE(command);
    const std::string help = RunTqs({command, "--help"}).out;
    // The search is case-sensitive and covers the whole help, descriptions included. A capitalised
    // word such as PRINT would therefore fail the INT check below, even outside a placeholder.
    EXPECT_EQ(help.find("TEXT"), std::string::npos) << help;
    EXPECT_EQ(help.find("FLOAT"), std::string::npos) << help;
    EXPECT_EQ(help.find("INT"), std::string::npos) << help;
  }
  const std::string run = RunTqs({"run", "--help"}).out;
  // The first two entries pin the default as well as the placeholder, so changing the default
  // thickness from 1.6 fails here.
  for (const char* option : {"--board-thickness N=1.6", "--epsilon N=0.0001", "--map FILE",
                             "--report FILE", "--params FILE"}) {
    EXPECT_NE(run.find(option), std::string::npos) << option;
  }
}

TEST(TqsCommand, RunHelpGivesTheExitStatusesAndWhatTheSensitivityDoes) {
  const std::string run = RunTqs({"run", "--help"}).out;
  // The pieces form one string without a newline, so the statuses must be printed as one line, in
  // this order and wording.
  EXPECT_NE(run.find("Exit status: 0 success; 1 the summary log cannot be opened; 2 a "
                     "bounding-box file or model.qmod cannot be read; 3 model.qmod is missing; 4 a "
                     "per-mode file cannot be read (too many open files, no memory, an I/O "
                     "error); 5 results.qslv is missing or unreadable, or the parameters file "
                     "unreadable; 6 a per-mode file is missing; 64 usage error; 70 "
                     "the library failed unexpectedly; 73 an output was not written (the verdicts "
                     "printed are complete); 75 --no-wait and another run is using DIR."),
            std::string::npos)
      << run;
  EXPECT_NE(run.find("no analysis reads it, so it changes no verdict"), std::string::npos);
  const std::string stat = RunTqs({"static", "--help"}).out;
  EXPECT_NE(stat.find("DIR/TQ_PartData.log holds two lines per part"), std::string::npos);
}

#if defined(TQS_BINARY)
namespace {

// A path as one word of the shell that std::system runs: sh, or cmd.exe on Windows.
std::string Quoted(const std::string& path) {
#if defined(_WIN32)
  return '"' + path + '"';
#else
  // Between single quotes sh expands nothing, so spaces and dollar signs in a path reach the
  // binary unchanged.
  return "'" + path + "'";
#endif
}

// Exit status of the real binary, with its stderr left in `err`.
int RunBinary(const std::string& args, const tqs_test::TempDir& dir, std::string& err) {
  // The file is overwritten by each call, so `err` holds the messages of the latest run only.
  // `args` goes to the shell as it stands, so callers must quote the paths in it.
  const std::string errFile = dir.file("stderr.txt");
#if defined(_WIN32)
  // cmd.exe drops the first and last quote of the line, and gives the status as it is.
  const std::string command =
      '"' + Quoted(TQS_BINARY) + " " + args + " >NUL 2>" + Quoted(errFile) + '"';
  const int status = std::system(command.c_str());
#else
  const std::string command = Quoted(TQS_BINARY) + " " + args + " >/dev/null 2>" + Quoted(errFile);
  const int raw = std::system(command.c_str());
  // On POSIX systems std::system returns a wait status, not the exit code: on Linux an exit with
  // 64 arrives as 16384. A process that did not exit normally gives -1, which matches no expected
  // status.
  const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
  err = tqs_test::ReadFile(errFile);
  return status;
}

}  // namespace

TEST(TqsBinary, ExitStatusIsTheUsageErrorOrTheSolverCode) {
  // Two directories keep the captured stderr.txt out of the analysis directory, which has to stay
  // empty for the second run.
  tqs_test::TempDir scratch;
  tqs_test::TempDir analysis;
  std::string err;
  // The value x is not a number, so the command line is refused with 64 before the empty directory
  // can matter.
  EXPECT_EQ(RunBinary("run --epsilon x " + Quoted(analysis.str()), scratch, err), 64);
  EXPECT_NE(err.find("--epsilon"), std::string::npos) << err;
  // With a valid command line the same empty directory gets as far as the missing bounding-box
  // file, which is status 2 in the run help. The message must give the file's full path.
  EXPECT_EQ(RunBinary("run " + Quoted(analysis.str()), scratch, err), 2);
  EXPECT_NE(err.find(analysis.file("bbox.txt")), std::string::npos) << err;
}
#endif
