// Files: an output replaces its target only when complete; opening modes; search and joins.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/test_files.h"

using tqs_test::FileExists;
using tqs_test::ReadFile;

TEST(OutputFile, ReplacesTheTargetOnlyOnASuccessfulClose) {
  tqs_test::TempDir dir;
  const std::string target = dir.write("out.txt", "old\n");
  kvf_oefstream out;
  ASSERT_EQ(ZN_OpenFile(target.c_str(), EZN_Write, out, false), EZN_File_OK);
  out << "new " << 42 << '\n';
  // Even flushed text must not show in the target, because only Close puts the new content in its
  // place.
  out.flush();
  EXPECT_EQ(ReadFile(target), "old\n");
  EXPECT_TRUE(out.Close());
  EXPECT_EQ(ReadFile(target), "new 42\n");
  EXPECT_FALSE(FileExists(target + ".partial"));
  EXPECT_FALSE(out.IsOpen());
}

TEST(OutputFile, KeepsTheOldFileWhenTheWriteFails) {
  tqs_test::TempDir dir;
  const std::string target = dir.write("out.txt", "old\n");
  kvf_oefstream out;
  ASSERT_EQ(ZN_OpenFile(target.c_str(), EZN_Write, out, false), EZN_File_OK);
  out << "half";
  // Stands in for a failed write, such as a full disk. Close has to look at the stream state and
  // report false instead of replacing the target with half a file.
  out.setstate(std::ios::badbit);
  EXPECT_FALSE(out.Close());
  EXPECT_EQ(ReadFile(target), "old\n");
  EXPECT_FALSE(FileExists(target + ".partial"));
}

TEST(OutputFile, KeepsTheOldFileWhenTheStreamIsDiscarded) {
  tqs_test::TempDir dir;
  const std::string target = dir.write("out.txt", "old\n");
  {
    // The inner scope destroys the stream without a Close, as an early return or an exception
    // would.
    kvf_oefstream out;
    ASSERT_EQ(ZN_OpenFile(target.c_str(), EZN_Write, out, false), EZN_File_OK);
    out << "never closed\n";
  }
  EXPECT_EQ(ReadFile(target), "old\n");
  kvf_oefstream out;
  ASSERT_TRUE(out.Open(target, EZN_Write));
  out << "dropped\n";
  out.Discard();
  EXPECT_EQ(ReadFile(target), "old\n");
  EXPECT_FALSE(FileExists(target + ".partial"));
  // After Discard there is nothing left to put in place, so Close reports failure.
  EXPECT_FALSE(out.Close());
}

TEST(OutputFile, ANewTargetAppearsOnlyWhenClosed) {
  tqs_test::TempDir dir;
  const std::string target = dir.file("fresh.txt");
  kvf_oefstream out;
  ASSERT_TRUE(out.Open(target, EZN_Write));
  EXPECT_FALSE(FileExists(target));
  // Closing succeeds although nothing was written, and the target then reads as empty.
  EXPECT_TRUE(out.Close());
  EXPECT_EQ(ReadFile(target), "");
}

TEST(OutputFile, AppendsInPlace) {
  tqs_test::TempDir dir;
  const std::string target = dir.write("log.txt", "one\n");
  // Each pass opens a new stream, so the second append has to continue after what the first one
  // left on disk.
  for (const char* text : {"two\n", "three\n"}) {
    kvf_oefstream out;
    ASSERT_EQ(ZN_OpenFile(target.c_str(), EZN_Append, out, false), EZN_File_OK);
    out << text;
    ZN_CloseFile(out);
  }
  EXPECT_EQ(ReadFile(target), "one\ntwo\nthree\n");
}

TEST(OutputFile, AnUnopenableTargetLosesItsWritesSilently) {
  tqs_test::TempDir dir;
  const std::string target = dir.file("no/such/dir/out.txt");
  // The parent directories do not exist, so both modes fail to open. Writing to the unopened
  // stream is harmless, and the loss shows only in the results of the open and of Close.
  for (EZN_OpenFile_Options mode : {EZN_Write, EZN_Append}) {
    kvf_oefstream out;
    EXPECT_EQ(ZN_OpenFile(target.c_str(), mode, out, false), EZN_File_Error);
    out << "lost\n";
    EXPECT_FALSE(out.Close());
  }
  kvf_oefstream reading;
  // An output stream refuses the read mode, and the refused call must not create the file either.
  EXPECT_FALSE(reading.Open(dir.file("x.txt"), EZN_Read));
  EXPECT_FALSE(FileExists(dir.file("x.txt")));
}

TEST(OutputFile, CanBeReopenedForAnotherTarget) {
  tqs_test::TempDir dir;
  kvf_oefstream out;
  ASSERT_TRUE(out.Open(dir.file("a.txt"), EZN_Write));
  out << "a";
  // Opening again without a Close abandons the first output: a.txt never appears, and its "a" does
  // not leak into b.txt.
  ASSERT_TRUE(out.Open(dir.file("b.txt"), EZN_Write));
  out << "b";
  EXPECT_TRUE(out.Close());
  EXPECT_FALSE(FileExists(dir.file("a.txt")));
  EXPECT_EQ(ReadFile(dir.file("b.txt")), "b");
}

TEST(OpenFile, StreamAndHandleFormsFollowTheirModes) {
  tqs_test::TempDir dir;
  const std::string path = dir.write("f.txt", "abc\n");
  std::fstream stream;
  EXPECT_EQ(ZN_OpenFile(dir.file("missing.txt").c_str(), EZN_Read, stream), EZN_File_Error);
  // The same stream object is used after a failed open and then for each mode in turn, so an
  // earlier error or end-of-file state must not block a later open.
  ASSERT_EQ(ZN_OpenFile(path.c_str(), EZN_Read, stream), EZN_File_OK);
  std::string word;
  stream >> word;
  EXPECT_EQ(word, "abc");
  ZN_CloseFile(stream);
  ASSERT_EQ(ZN_OpenFile(path.c_str(), EZN_Append, stream), EZN_File_OK);
  stream << "def\n";
  ZN_CloseFile(stream);
  EXPECT_EQ(ReadFile(path), "abc\ndef\n");
  // Write mode on a plain stream empties the existing file: the eight characters of "abc\ndef\n"
  // give way to a single "x".
  ASSERT_EQ(ZN_OpenFile(path.c_str(), EZN_Write, stream), EZN_File_OK);
  stream << "x";
  ZN_CloseFile(stream);
  EXPECT_EQ(ReadFile(path), "x");

  std::FILE* handle = nullptr;
  EXPECT_EQ(ZN_OpenFile(dir.file("missing.txt").c_str(), EZN_Read, handle), EZN_File_Error);
  EXPECT_EQ(handle, nullptr);
  ASSERT_EQ(ZN_OpenFile(path.c_str(), EZN_Read, handle), EZN_File_OK);
  EXPECT_EQ(std::fgetc(handle), 'x');
  ZN_CloseFile(handle);
  // Closing sets the caller's handle to null, which makes the second close below harmless; closing
  // a stale handle twice would be undefined behaviour.
  EXPECT_EQ(handle, nullptr);
  ZN_CloseFile(handle);
}

TEST(SearchFile, FindsAFileInTheDirectoryItselfOnly) {
  tqs_test::TempDir dir;
  dir.write("results.qslv", "");
  std::filesystem::create_directories(dir.path() / "sub");
  tqs_test::WriteFile(dir.path() / "sub" / "deep.txt", "");
  char found[512];
  // Zero means found, and the full path is then in the buffer. The later calls cover a file one
  // level down, a directory of the wanted name, a missing name and a null name, which all give a
  // nonzero result.
  ASSERT_EQ(ZNSearchFile("results.qslv", dir.str().c_str(), found, sizeof found), 0);
  EXPECT_EQ(std::string(found), tqs::JoinPath(dir.str(), "results.qslv"));
  EXPECT_NE(ZNSearchFile("deep.txt", dir.str().c_str(), found, sizeof found), 0);
  EXPECT_NE(ZNSearchFile("sub", dir.str().c_str(), found, sizeof found), 0);
  EXPECT_NE(ZNSearchFile("missing", dir.str().c_str(), found, sizeof found), 0);
  EXPECT_NE(ZNSearchFile(nullptr, dir.str().c_str(), found, sizeof found), 0);
}

TEST(SearchFile, APathLongerThanTheBufferCountsAsNotFound) {
  tqs_test::TempDir dir;
  dir.write("results.qslv", "");
  const std::string full = tqs::JoinPath(dir.str(), "results.qslv");
  // Filled with '#' so that any write by the failing call shows, with a few characters to spare
  // beyond the path and its terminator.
  std::string buffer(full.size() + 8, '#');
  // The size counts the terminating null. For a path of 20 characters, 21 is enough, while 20
  // would hold the text but not its end, and the call must then leave the buffer untouched.
  const int exact = static_cast<int>(full.size() + 1);
  EXPECT_NE(ZNSearchFile("results.qslv", dir.str().c_str(), buffer.data(), exact - 1), 0);
  EXPECT_EQ(buffer, std::string(full.size() + 8, '#'));
  ASSERT_EQ(ZNSearchFile("results.qslv", dir.str().c_str(), buffer.data(), exact), 0);
  // Going through c_str() stops at the terminator, so the '#' filling left behind it does not take
  // part in the comparison.
  EXPECT_EQ(std::string(buffer.c_str()), full);
}

TEST(JoinPath, AddsOneSeparatorWhereNeeded) {
  EXPECT_EQ(tqs::JoinPath("dir", "name"), "dir/name");
  EXPECT_EQ(tqs::JoinPath("dir/", "name"), "dir/name");
  // An empty directory gives the bare name; adding a separator here would turn a relative path
  // into one at the root.
  EXPECT_EQ(tqs::JoinPath("", "name"), "name");
  EXPECT_EQ(tqs::JoinPath("/", "name"), "/name");
}

TEST(SafeFileNamePart, NeverLeadsOutOfItsDirectory) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Separators, wildcards, quotes, angle brackets and control characters each become one
  // underscore. A single dot inside a name stays, as in "R1.5", but a pair of dots is replaced:
  // "../etc" gives two underscores for the dots and one for the slash, and "..." keeps only its
  // third dot. A lone "." would name the directory itself, so it is replaced too.
  const Case cases[] = {
      {"U7", "U7"},
      {"R1.5", "R1.5"},
      {"../etc", "___etc"},
      {"a/b\\c", "a_b_c"},
      {"..", "__"},
      {"x:y*z?", "x_y_z_"},
      {"tab\tnl\n", "tab_nl_"},
      {"<|>\"", "____"},
      {"...", "__."},
      {".", "_"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(tqs::SafeFileNamePart(c.text), c.expected) << c.text;
}
