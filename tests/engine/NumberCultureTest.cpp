#include "engine/NumberCulture.h"

#include <gtest/gtest.h>

#include <locale>
#include <sstream>

namespace {

// A locale that writes numbers the way many device languages do: "1.234,5".
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(NumberCulture, NumbersReadAndWriteWithAPointWhateverLocaleWasInForce) {
  const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  {
    std::ostringstream grouped;
    grouped << 1234.5;
    ASSERT_EQ(grouped.str(), "1.234,5");  // the fixture does what a device language would
  }
  engine::UseInvariantNumberCulture();
  std::ostringstream out;
  out << 1234.5 << ' ' << 1000000;
  EXPECT_EQ(out.str(), "1234.5 1000000");
  std::istringstream in("2.75");
  double read = 0.0;
  in >> read;
  EXPECT_EQ(read, 2.75);
  std::locale::global(before);
}

}  // namespace
