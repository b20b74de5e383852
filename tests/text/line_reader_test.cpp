// Line reading: the 511-character limit, line endings, the last line and large files.
#include "text/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_files.h"
#include "tqsolver/host.h"

using tqs::LineReader;

namespace {

struct Outcome {
  std::vector<std::string> lines;
  // Also what a file that cannot be opened gives, so such a file looks like an empty one to
  // ReadAll's callers.
  LineReader::Status last = LineReader::Status::End;
};

// Reads until the first status other than Line and keeps that status, so a test can tell a normal
// end from a line that was too long. Each view is copied into a string before the next call, and
// the line number must equal the count of lines so far, starting at 1.
Outcome ReadAll(const std::string& path) {
  LineReader reader;
  Outcome o;
  if (!reader.Open(path)) return o;
  std::string_view line;
  for (;;) {
    o.last = reader.Next(line);
    if (o.last != LineReader::Status::Line) break;
    o.lines.emplace_back(line);
    EXPECT_EQ(reader.LineNumber(), static_cast<long>(o.lines.size()));
  }
  return o;
}

}  // namespace

TEST(LineReader, ReadsLinesWithEitherEndingAndALastLineWithoutOne) {
  tqs_test::TempDir dir;
  struct Case {
    const char* content;
    std::vector<std::string> lines;
  };
  // A line end closes a line rather than starting another, so "a\nb\n" gives two lines and an
  // empty file none. A '\r' is dropped just before '\n' but kept in the middle of a line, and
  // spaces are kept.
  const Case cases[] = {
      {"", {}},
      {"\n", {""}},
      {"a\nb\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"mid\rdle\r\n", {"mid\rdle"}},
      {"  spaced  \n\n", {"  spaced  ", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    const Outcome o = ReadAll(dir.write("f.txt", c.content));
    EXPECT_EQ(o.lines, c.lines);
    EXPECT_EQ(o.last, LineReader::Status::End);
  }
}

TEST(LineReader, ALineBeyond511CharactersEndsTheReadingAndIsReported) {
  tqs_test::TempDir dir;
  std::vector<TQS_Diagnostic> seen;
  TQS_SetDiagnosticHandler([&](const TQS_Diagnostic& d) { seen.push_back(d); });
  const std::string longest(511, 'a');
  const std::string path = dir.write(
      "f.txt", "first\n" + longest + "\n" + longest + "\r\n" + std::string(512, 'b') + "\nafter\n");
  const Outcome o = ReadAll(path);
  EXPECT_EQ(o.lines, (std::vector<std::string>{"first", longest, longest}));
  EXPECT_EQ(o.last, LineReader::Status::TooLong);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].file, path);
  EXPECT_EQ(seen[0].line, 4);
  TQS_SetDiagnosticHandler({});

  // Also as the last line, without an end of line, and after TooLong only End follows.
  LineReader reader;
  ASSERT_TRUE(reader.Open(dir.write("g.txt", std::string(600, 'c'))));
  std::string_view line;
  EXPECT_EQ(reader.Next(line), LineReader::Status::TooLong);
  EXPECT_EQ(reader.Next(line), LineReader::Status::End);
}

TEST(LineReader, ReadsFilesLargerThanItsBufferWithoutLosingALine) {
  tqs_test::TempDir dir;
  std::string content;
  std::vector<std::string> expected;
  // Lines of varying lengths, so that lines straddle every buffer boundary of a 3 MiB file.
  for (int i = 0; content.size() < 3u * 1024 * 1024; ++i) {
    // The filler is at most 499 characters, so with a five-digit number and the colon a line
    // reaches 505, within the limit of 511.
    std::string line =
        std::to_string(i) + ":" + std::string(static_cast<std::size_t>(i % 500), 'x');
    // Mixed endings let a buffer boundary fall between '\r' and '\n' too. The line is appended
    // here before it is moved from below.
    content += line + (i % 3 == 0 ? "\r\n" : "\n");
    expected.push_back(std::move(line));
  }
  const Outcome o = ReadAll(dir.write("big.txt", content));
  EXPECT_EQ(o.last, LineReader::Status::End);
  ASSERT_EQ(o.lines.size(), expected.size());
  EXPECT_EQ(o.lines, expected);
}

TEST(LineReader, MissingFileDoesNotOpen) {
  tqs_test::TempDir dir;
  LineReader reader;
  EXPECT_FALSE(reader.Open(dir.file("missing.txt")));
  EXPECT_FALSE(reader.IsOpen());
  std::string_view line;
  // Next may be called on a reader that is not open, and answers End.
  EXPECT_EQ(reader.Next(line), LineReader::Status::End);
}

TEST(LineReader, CanBeReopenedAndStartsCountingAgain) {
  tqs_test::TempDir dir;
  LineReader reader;
  ASSERT_TRUE(reader.Open(dir.write("a.txt", "1\n2\n")));
  std::string_view line;
  ASSERT_EQ(reader.Next(line), LineReader::Status::Line);
  // The first file still has "2" unread. Opening the second must drop it and restart the count, so
  // the next line is "x" with number 1.
  ASSERT_TRUE(reader.Open(dir.write("b.txt", "x\n")));
  ASSERT_EQ(reader.Next(line), LineReader::Status::Line);
  EXPECT_EQ(line, "x");
  EXPECT_EQ(reader.LineNumber(), 1);
  EXPECT_EQ(reader.Path(), dir.file("b.txt"));
}
