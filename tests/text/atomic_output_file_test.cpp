// AtomicOutputFile: complete replacement, unique temporaries that follow no link, links and
// devices as targets, and failures kept for the message.
#include "text/atomic_output_file.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <locale>
#include <string>
#include <thread>
#include <vector>

#include "support/comma_punctuation.h"
#include "support/test_files.h"
#include "text/native_file.h"

namespace fs = std::filesystem;
using tqs::AtomicOutputFile;
using tqs_test::FileExists;
using tqs_test::ReadFile;

namespace {

// Exercises an output stream that writes to a temporary beside its target and puts it in the
// target's place on a successful Close, or writes straight into the target when appending or when
// the target is a device or FIFO. The tests open, stream, then close or discard, and compare the
// target's content and often the whole directory listing, where a stray temporary would show. The
// last two cover the temporaries' name pattern and the sweep of abandoned ones.
constexpr auto kReplace = AtomicOutputFile::Mode::Replace;
constexpr auto kAppend = AtomicOutputFile::Mode::Append;

std::vector<std::string> Names(const tqs_test::TempDir& dir) {
  return tqs_test::NamesIn(dir.path());
}

}  // namespace

TEST(AtomicOutputFile, ReplacesTheTargetOnlyOnASuccessfulClose) {
  tqs_test::TempDir dir;
  const std::string target = dir.write("out.txt", "old\n");
  AtomicOutputFile out;
  ASSERT_TRUE(out.Open(target, kReplace));
  out << "new " << 42 << '\n';
  // Flushing pushes the text out of the stream's buffer, so the old content read next is not
  // merely the effect of buffering.
  out.flush();
  EXPECT_EQ(ReadFile(target), "old\n");
  const std::vector<std::string> during = Names(dir);
  // Names come sorted and a prefix sorts first, so index 0 is out.txt and index 1 its temporary;
  // the ASSERT guards that indexing.
  ASSERT_EQ(during.size(), 2u);
  EXPECT_TRUE(tqs::IsTemporaryName(during[1])) << during[1];
  EXPECT_EQ(during[1].rfind("out.txt.tqs-", 0), 0u) << during[1];
  EXPECT_TRUE(out.Close());
  EXPECT_EQ(ReadFile(target), "new 42\n");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"out.txt"});
  EXPECT_EQ(out.Failure(), "");
}

TEST(AtomicOutputFile, KeepsTheOldFileWhenTheWriteFailsOrIsDiscarded) {
  tqs_test::TempDir dir;
  const std::string target = dir.write("out.txt", "old\n");
  {
    // Destroyed without Close, the writer drops its temporary; the listing at the end of the test
    // would show a leftover.
    AtomicOutputFile out;
    ASSERT_TRUE(out.Open(target, kReplace));
    out << "never closed\n";
  }
  AtomicOutputFile out;
  ASSERT_TRUE(out.Open(target, kReplace));
  out << "half";
  // Setting badbit stands in for a failed write: Close must report it and leave the target alone,
  // yet the same object can be opened again.
  out.setstate(std::ios::badbit);
  EXPECT_FALSE(out.Close());
  ASSERT_TRUE(out.Open(target, kReplace));
  out << "dropped\n";
  out.Discard();
  // After Discard nothing is left to put in place, so Close reports failure.
  EXPECT_FALSE(out.Close());
  EXPECT_EQ(ReadFile(target), "old\n");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"out.txt"});
}

TEST(AtomicOutputFile, ANewTargetAppearsOnlyWhenClosedAndReopeningDropsTheFirst) {
  tqs_test::TempDir dir;
  AtomicOutputFile out;
  ASSERT_TRUE(out.Open(dir.file("a.txt"), kReplace));
  out << "a";
  EXPECT_FALSE(FileExists(dir.file("a.txt")));
  // Opening the second target abandons the first one's temporary, so a.txt never appears.
  ASSERT_TRUE(out.Open(dir.file("b.txt"), kReplace));
  out << "b";
  EXPECT_TRUE(out.Close());
  EXPECT_EQ(Names(dir), std::vector<std::string>{"b.txt"});
  EXPECT_EQ(ReadFile(dir.file("b.txt")), "b");
}

TEST(AtomicOutputFile, TwoWritersOfOneTargetNeverMix) {
  tqs_test::TempDir dir;
  const std::string target = dir.file("out.txt");
  AtomicOutputFile first;
  AtomicOutputFile second;
  ASSERT_TRUE(first.Open(target, kReplace));
  ASSERT_TRUE(second.Open(target, kReplace));
  // The first text is far longer than the second, so a temporary shared by both writers would
  // leave a visible mixture.
  const std::string big(200000, 'x');
  first << "first\n" << big;
  second << "second\n";
  EXPECT_TRUE(second.Close());
  EXPECT_EQ(ReadFile(target), "second\n");
  // Whichever writer closes last wins, with its complete text, although it was opened first.
  EXPECT_TRUE(first.Close());
  EXPECT_EQ(ReadFile(target), "first\n" + big);
}

TEST(AtomicOutputFile, AppendsInPlace) {
  tqs_test::TempDir dir;
  const std::string target = dir.write("log.txt", "one\n");
  // A new writer for each text shows that appending continues from what is on disk, not from state
  // kept in the object.
  for (const char* text : {"two\n", "three\n"}) {
    AtomicOutputFile out;
    ASSERT_TRUE(out.Open(target, kAppend));
    EXPECT_TRUE(out.InPlace());
    out << text;
    EXPECT_TRUE(out.Close());
  }
  EXPECT_EQ(ReadFile(target), "one\ntwo\nthree\n");
}

TEST(AtomicOutputFile, ALinkPlantedAtATemporaryNameIsNeverFollowed) {
  tqs_test::TempDir dir;
  if (!tqs_test::CanMakeSymlinks(dir)) GTEST_SKIP() << "this system makes no symbolic links";
  const std::string victim = dir.write("victim", "precious\n");
  const std::string target = dir.file("out.txt");
  // The planted name fits the temporaries' own pattern, with twelve characters as its unique part.
  const std::string planted = tqs::TemporaryNameOf(target, "aaaaaaaaaaaa");
  fs::create_symlink(victim, planted);
  fs::create_symlink(victim, target + ".partial");
  tqs::native::File file;
  std::string error;
  // A link counts as an existing entry whatever it points to, so creation is refused instead of
  // opening the victim through it.
  EXPECT_EQ(tqs::native::CreateNew(planted, file, error), tqs::native::Created::Exists);
  fs::create_symlink(dir.file("nowhere"), dir.file("dangling"));
  EXPECT_EQ(tqs::native::CreateNew(dir.file("dangling"), file, error),
            tqs::native::Created::Exists);
  // Following the dangling link would have created this file.
  EXPECT_FALSE(FileExists(dir.file("nowhere")));

  AtomicOutputFile out;
  ASSERT_TRUE(out.Open(target, kReplace));
  out << "verdicts\n";
  ASSERT_TRUE(out.Close());
  EXPECT_EQ(ReadFile(victim), "precious\n");
  EXPECT_EQ(tqs::native::KindOf(target), tqs::native::Kind::Regular);
  EXPECT_EQ(ReadFile(target), "verdicts\n");
}

TEST(AtomicOutputFile, ALinkAsTheTargetIsResolvedAndStaysALink) {
  tqs_test::TempDir dir;
  if (!tqs_test::CanMakeSymlinks(dir)) GTEST_SKIP() << "this system makes no symbolic links";
  fs::create_directories(dir.path() / "real");
  const std::string real = dir.write("real/named.txt", "old\n");
  // A relative link target counts from the directory that holds the link, not from the process's
  // working directory.
  fs::create_symlink("real/named.txt", dir.file("link.txt"));
  // Two hops lead from link2.txt through link.txt to real/named.txt; the replacement happens at
  // the end of the chain, so both links survive.
  fs::create_symlink("link.txt", dir.file("link2.txt"));
  fs::create_symlink("real/fresh.txt", dir.file("dangling.txt"));
  fs::create_symlink("loop.txt", dir.file("loop.txt"));
  AtomicOutputFile out;
  ASSERT_TRUE(out.Open(dir.file("link2.txt"), kReplace));
  out << "new\n";
  ASSERT_TRUE(out.Close());
  EXPECT_EQ(ReadFile(real), "new\n");
  EXPECT_TRUE(fs::is_symlink(dir.file("link.txt")));
  EXPECT_TRUE(fs::is_symlink(dir.file("link2.txt")));
  // A link whose target does not exist yet is followed too, and the new file appears where it
  // points.
  ASSERT_TRUE(out.Open(dir.file("dangling.txt"), kReplace));
  out << "fresh\n";
  ASSERT_TRUE(out.Close());
  EXPECT_EQ(ReadFile(dir.file("real/fresh.txt")), "fresh\n");
  EXPECT_FALSE(out.Open(dir.file("loop.txt"), kReplace));
  EXPECT_EQ(out.Failure(), "its symbolic links form a loop");
}

TEST(AtomicOutputFile, ADirectoryIsRefusedAndLeftAlone) {
  tqs_test::TempDir dir;
  fs::create_directories(dir.path() / "sub");
  dir.write("sub/keep.txt", "kept\n");
  for (auto mode : {kReplace, kAppend}) {
    AtomicOutputFile out;
    EXPECT_FALSE(out.Open(dir.file("sub"), mode));
    EXPECT_EQ(out.Failure(), "it is a directory");
    // Streaming after a failed Open is harmless: the text is lost and Close returns false.
    out << "lost";
    EXPECT_FALSE(out.Close());
  }
  EXPECT_EQ(ReadFile(dir.file("sub/keep.txt")), "kept\n");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"sub"});
}

#if !defined(_WIN32)
// Device nodes, FIFOs and /dev/full are POSIX files; Windows has none of them.
TEST(AtomicOutputFile, ADeviceIsWrittenThroughAndStaysADevice) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a device node needs root";
  tqs_test::TempDir dir;
  const std::string device = dir.file("null");
  ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  AtomicOutputFile out;
  ASSERT_TRUE(out.Open(device, kReplace));
  EXPECT_TRUE(out.InPlace());
  out << "into the device\n";
  EXPECT_TRUE(out.Close());
  struct stat st {};
  // lstat examines the entry itself, so a regular file put in the node's place would fail the
  // check below.
  ASSERT_EQ(::lstat(device.c_str(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_EQ(Names(dir), std::vector<std::string>{"null"});
}

TEST(AtomicOutputFile, AFifoIsWrittenThroughToItsReader) {
  tqs_test::TempDir dir;
  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Opening a FIFO for writing normally waits for a reader, so the reader runs on its own thread
  // and starts before Open.
  std::thread reader([&] { received = ReadFile(fifo); });
  AtomicOutputFile out;
  ASSERT_TRUE(out.Open(fifo, kReplace));
  out << "through the pipe\n";
  EXPECT_TRUE(out.Close());
  // ReadFile ends once the writer has closed its end; joining before `received` is read also keeps
  // the two threads from racing on it.
  reader.join();
  EXPECT_EQ(received, "through the pipe\n");
  EXPECT_EQ(tqs::native::KindOf(fifo), tqs::native::Kind::Other);
}

TEST(AtomicOutputFile, AFullDeviceFailsAtTheClose) {
  for (auto mode : {kReplace, kAppend}) {
    AtomicOutputFile out;
    ASSERT_TRUE(out.Open("/dev/full", mode));
    out << "verdicts\n";
    // /dev/full can be opened but refuses writes for lack of space, so Close is where the error
    // has to surface.
    EXPECT_FALSE(out.Close());
    EXPECT_TRUE(out.InPlace());
    EXPECT_EQ(out.Failure(), "writing failed: No space left on device");
  }
}
#endif

// The files are read back by the readers of the classic form, whatever locale the host runs in.
TEST(AtomicOutputFile, WritesNumbersInTheClassicLocaleWhateverTheGlobalOne) {
  tqs_test::TempDir dir;
  const std::string target = dir.file("out.txt");
  // A stream takes the global locale when it is constructed, so the comma locale is in force just
  // for that moment and is put back before anything is written. A writer that kept it would print
  // "1.234.567 0,5 1,23457e+06".
  const std::locale previous =
      std::locale::global(std::locale(std::locale::classic(), new tqs_test::CommaPunctuation));
  AtomicOutputFile out;
  std::locale::global(previous);
  ASSERT_TRUE(out.Open(target, kReplace));
  out << 1234567 << ' ' << 0.5 << ' ' << 1234567.0 << '\n';
  EXPECT_TRUE(out.Close());
  // The default precision of six digits turns 1234567.0 into 1.23457e+06, while the integer keeps
  // all its digits.
  EXPECT_EQ(ReadFile(target), "1234567 0.5 1.23457e+06\n");
}

TEST(TemporaryName, RecognisesOnlyTheUniquePattern) {
  EXPECT_EQ(tqs::TemporaryNameOf("d/FailedParts.txt", "0123456789az"),
            "d/FailedParts.txt.tqs-0123456789az.partial");
  EXPECT_TRUE(tqs::IsTemporaryName("ZN_Trans_U1.log.tqs-0123456789az.partial"));
  // Each name breaks one rule: no unique part, eleven characters instead of twelve, capitals, text
  // after the ending, nothing before ".tqs-", and '_' in place of '-'.
  for (const char* name : {"FailedParts.txt.partial", "x.tqs-0123456789a.partial",
                           "x.tqs-0123456789AZ.partial", "x.tqs-0123456789az.partial.txt",
                           ".tqs-0123456789az.partial", "x.tqs_0123456789az.partial"}) {
    EXPECT_FALSE(tqs::IsTemporaryName(name)) << name;
  }
}

TEST(TemporaryName, OnlyAbandonedTemporariesAreRemoved) {
  tqs_test::TempDir dir;
  if (!tqs_test::CanMakeSymlinks(dir)) GTEST_SKIP() << "this system makes no symbolic links";
  const std::string victim = dir.write("victim", "precious\n");
  const std::string dead = tqs::TemporaryNameOf(dir.file("FailedParts.txt"), "000000000000");
  tqs_test::WriteFile(dead, "half a run\n");
  dir.write("FailedParts.txt.partial", "not ours\n");
  dir.write("notes.tqs-000000000000.partial.txt", "not ours\n");
  // This name fits the pattern, but the entry is a link; the sweep leaves both it and its victim
  // in place.
  fs::create_symlink(victim, tqs::TemporaryNameOf(dir.file("link"), "000000000000"));
  AtomicOutputFile live;
  ASSERT_TRUE(live.Open(dir.file("summary.txt"), kReplace));
  live << "being written\n";

  EXPECT_EQ(tqs::RemoveAbandonedTemporaries(dir.str()), 1);
  EXPECT_FALSE(FileExists(dead));
  EXPECT_EQ(ReadFile(victim), "precious\n");
  // What remains is the victim, the two names that do not fit the pattern, the link, and the live
  // writer's temporary; summary.txt itself does not exist until Close.
  EXPECT_EQ(Names(dir).size(), 5u);  // the live temporary among them
  EXPECT_TRUE(live.Close());
  EXPECT_EQ(ReadFile(dir.file("summary.txt")), "being written\n");
}
