// TextBuffer: the characters a default stream of the output files writes, widths included.
#include "text/text_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>

#include "text/number_format.h"

namespace {

TEST(TextBuffer, WritesWhatADefaultOutputStreamWrites) {
  tqs::TextBuffer text;
  // Nothing is put between insertions, so the 1 and the 40 come out as "140".
  text << "SFID " << 'x' << std::string(" id ") << -42 << ' ' << std::int64_t{1} << 40 << ' '
       << std::numeric_limits<unsigned long long>::max() << ' ' << true << '\n';
  // A width holds for the next insertion only and never cuts: 17 gets four blanks, 1.23457e+06
  // fills its eleven places exactly, and 0.000123456 runs past its two. With six significant
  // digits, 999999.5 rounds up to 1e+06.
  text << tqs::Width{6} << 17 << '|' << tqs::Width{11} << 1234567.5 << '|' << tqs::Width{2}
       << 0.000123456 << '|' << tqs::Width{4} << "ab" << '|' << -0.0 << ' ' << 1e-5 << ' '
       << 999999.5 << ' ' << std::numeric_limits<double>::infinity() << '\n';
  EXPECT_EQ(text.Text(),
            "SFID x id -42 140 18446744073709551615 1\n"
            "    17|1.23457e+06|0.000123456|  ab|-0 1e-05 1e+06 inf\n");

  // The same insertions into an output file's stream.
  std::ostringstream stream;
  // A new stream takes the global locale, which could change the decimal point or group digits;
  // setting the locale makes the comparison independent of it.
  stream.imbue(tqs::OutputLocale());
  stream << "SFID " << 'x' << std::string(" id ") << -42 << ' ' << std::int64_t{1} << 40 << ' '
         << std::numeric_limits<unsigned long long>::max() << ' ' << true << '\n';
  stream << std::setw(6) << 17 << '|' << std::setw(11) << 1234567.5 << '|' << std::setw(2)
         << 0.000123456 << '|' << std::setw(4) << "ab" << '|' << -0.0 << ' ' << 1e-5 << ' '
         << 999999.5 << ' ' << std::numeric_limits<double>::infinity() << '\n';
  EXPECT_EQ(text.Text(), stream.str());

  text.Clear();
  EXPECT_EQ(text.Text(), "");
}

}  // namespace
