// Files: an output replaces its target only when complete; opening modes; search and joins.
#include "text/files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/test_files.h"

using tqs_test::ReadFile;

// Collects every report in order and checks it at the end: a failed EZN_Write, a failed EZN_Append
// and, outside Windows, a device that fills up. The order of the steps fixes the indices into
// `seen`, so a new failing step belongs after these.
TEST(OpenFile, OutputsThatCannotBeWrittenAreReportedByName) {
  tqs_test::TempDir dir;
  std::vector<TQS_Diagnostic> seen;
  TQS_SetDiagnosticHandler([&](const TQS_Diagnostic& d) { seen.push_back(d); });
  const std::string missingDir = dir.file("no/such/dir/out.txt");
  for (EZN_OpenFile_Options mode : {EZN_Write, EZN_Append}) {
    kvf_oefstream out;
    EXPECT_EQ(ZN_OpenFile(missingDir.c_str(), mode, out), EZN_File_Error);
    // Writing to and closing a stream whose open failed must add no report of its own; the exact
    // counts below would catch one.
    out << "lost\n";
    ZN_CloseFile(out);
  }
#if !defined(_WIN32)
  // A device that is always full is a POSIX file; Windows has none.
  kvf_oefstream full;
  // The open succeeds here, so the failure can only come to light while the data is written out or
  // the stream is closed.
  ASSERT_EQ(ZN_OpenFile("/dev/full", EZN_Write, full), EZN_File_OK);
  full << "verdicts\n";
  ZN_CloseFile(full);
#endif
  // A file that works must add no report, which is why the counts stay at two and three.
  kvf_oefstream fine;
  ASSERT_EQ(ZN_OpenFile(dir.file("ok.txt").c_str(), EZN_Write, fine), EZN_File_OK);
  fine << "ok\n";
  ZN_CloseFile(fine);
  // The handler refers to the local `seen`, so it is removed before that vector goes away.
  TQS_SetDiagnosticHandler(nullptr);

#if defined(_WIN32)
  ASSERT_EQ(seen.size(), 2u);
#else
  ASSERT_EQ(seen.size(), 3u);
#endif
  for (const TQS_Diagnostic& d : seen) {
    EXPECT_EQ(d.level, TQS_Diagnostic::Error);
    EXPECT_EQ(d.subject, TQS_Diagnostic::Output);
    EXPECT_EQ(d.line, 0);
  }
  EXPECT_EQ(seen[0].file, missingDir);
  EXPECT_EQ(seen[0].message,
            "not written: cannot create a temporary file beside it: No such file or directory; "
            "nothing there is replaced");
  EXPECT_EQ(seen[1].message,
            "not written: cannot open it for appending: No such file or directory; nothing is "
            "added to it");
#if !defined(_WIN32)
  EXPECT_EQ(seen[2].file, "/dev/full");
  // The wording differs from the two failed opens: this output was opened, so part of it may have
  // been written, while theirs was never begun.
  EXPECT_EQ(seen[2].message, "written only in part: writing failed: No space left on device");
#endif
  EXPECT_EQ(ReadFile(dir.file("ok.txt")), "ok\n");
}

// Each step starts from the contents the last one left: "abc" is read, appending makes it "abc"
// and "def", and writing leaves only "x". One stream serves throughout, so neither a failed open
// nor a close may leave it unusable for the next open.
TEST(OpenFile, StreamAndHandleFormsFollowTheirModes) {
  tqs_test::TempDir dir;
  const std::string path = dir.write("f.txt", "abc\n");
  std::fstream stream;
  EXPECT_EQ(ZN_OpenFile(dir.file("missing.txt").c_str(), EZN_Read, stream), EZN_File_Error);
  ASSERT_EQ(ZN_OpenFile(path.c_str(), EZN_Read, stream), EZN_File_OK);
  std::string word;
  stream >> word;
  EXPECT_EQ(word, "abc");
  ZN_CloseFile(stream);
  ASSERT_EQ(ZN_OpenFile(path.c_str(), EZN_Append, stream), EZN_File_OK);
  stream << "def\n";
  ZN_CloseFile(stream);
  EXPECT_EQ(ReadFile(path), "abc\ndef\n");
  ASSERT_EQ(ZN_OpenFile(path.c_str(), EZN_Write, stream), EZN_File_OK);
  stream << "x";
  ZN_CloseFile(stream);
  EXPECT_EQ(ReadFile(path), "x");

  std::FILE* handle = nullptr;
  EXPECT_EQ(ZN_OpenFile(dir.file("missing.txt").c_str(), EZN_Read, handle), EZN_File_Error);
  // A failed open leaves the handle null, so a caller can test the handle as well as the result.
  EXPECT_EQ(handle, nullptr);
  ASSERT_EQ(ZN_OpenFile(path.c_str(), EZN_Read, handle), EZN_File_OK);
  EXPECT_EQ(std::fgetc(handle), 'x');
  ZN_CloseFile(handle);
  EXPECT_EQ(handle, nullptr);
  // Closing sets the handle to null, and closing a null handle must be harmless, so a second close
  // does nothing.
  ZN_CloseFile(handle);
}

// Zero means found. The three names that exist nowhere directly as a file must fail: one lies a
// level down, one is a directory, one is missing. A null name fails too.
TEST(SearchFile, FindsAFileInTheDirectoryItselfOnly) {
  tqs_test::TempDir dir;
  dir.write("results.qslv", "");
  std::filesystem::create_directories(dir.path() / "sub");
  tqs_test::WriteFile(dir.path() / "sub" / "deep.txt", "");
  char found[512];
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
  // The buffer has eight characters more than the path and is filled with '#', so any character
  // written by the failing call shows.
  std::string buffer(full.size() + 8, '#');
  // The smallest size that fits is the path plus its terminating null. One less holds all the
  // characters but not the null, and must count as not found.
  const int exact = static_cast<int>(full.size() + 1);
  EXPECT_NE(ZNSearchFile("results.qslv", dir.str().c_str(), buffer.data(), exact - 1), 0);
  EXPECT_EQ(buffer, std::string(full.size() + 8, '#'));
  ASSERT_EQ(ZNSearchFile("results.qslv", dir.str().c_str(), buffer.data(), exact), 0);
  EXPECT_EQ(std::string(buffer.c_str()), full);
}

// The separator added is the platform's own; one already there, '/' on every platform, is kept.
TEST(JoinPath, AddsOneSeparatorWhereNeeded) {
  // The preferred separator is a wide character on Windows, hence the cast to char.
  const std::string native(1, static_cast<char>(std::filesystem::path::preferred_separator));
  EXPECT_EQ(tqs::JoinPath("dir", "name"), "dir" + native + "name");
  EXPECT_EQ(tqs::JoinPath("dir" + native, "name"), "dir" + native + "name");
  EXPECT_EQ(tqs::JoinPath("dir/", "name"), "dir/name");
  // An empty directory adds no separator, since "/name" would point at the root instead of the
  // current directory.
  EXPECT_EQ(tqs::JoinPath("", "name"), "name");
  EXPECT_EQ(tqs::JoinPath("/", "name"), "/name");
}

TEST(SafeFileNamePart, NeverLeadsOutOfItsDirectory) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Each replaced character becomes one underscore, so the length is kept: "../etc" turns its two
  // dots and the slash into "___etc". A single dot inside a name stays, as in "R1.5", but a pair
  // of dots or a lone "." does not. In "..." the pair is replaced and the third dot remains.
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
