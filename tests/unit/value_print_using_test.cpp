// The using( format on number texts: width and overflow marks, fraction
// padding, cutting and rounding half up with its carries, m = 1 and m = 0.
#include "value/using_format.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kalmir {
namespace {

struct Case {
  std::optional<int> m, n;
  const char* text;
  const char* expected;
};

std::string Format(const Case& c) {
  UsingFormat f;
  if (c.m) { f.hasWidth = true; f.width = uint16_t(*c.m); }
  if (c.n) { f.hasFraction = true; f.fraction = uint16_t(*c.n); }
  std::string text = c.text;
  std::string out(kUsingTextCapacity, '\0');
  out.resize(FormatUsing(text.data(), text.size(), f, out.data()));
  return out;
}

constexpr std::nullopt_t none = std::nullopt;

const Case kCases[] = {
    // width
    {3, 2, " 3.14159", "  3.14"},
    {1, none, " 12345", " ?"},             // m = 1 counts as 2
    {0, none, " 12345", " ?"},             // m = 0 acts as 1
    {0, none, " 5", " 5"},
    {6, none, " 42", "    42"},
    {5, none, "-12345", "-?---"},
    {5, 2, " 123456.7", " ?---.--"},
    {4, none, " 1.5", "   1.5"},
    {2, none, " 10", " ?"},
    // fraction digits
    {none, 3, " 2", " 2.000"},
    {none, 4, " 1.5", " 1.5000"},
    {none, 2, " 1.005", " 1.01"},          // the first digit cut is 5: up
    {none, 2, " 1.004", " 1.00"},
    {none, 0, " 3.6", " 4."},
    {none, 0, " 3.4", " 3."},
    {none, 2, " 0.999", " 1.00"},
    {none, none, " 2.500", " 2.5"},        // without n, trailing zeros go
    {none, none, " 2.0", " 2.0"},
    // carries past the first digit
    {5, 1, " 9.96", "   10.0"},            // into the blank before the digit
    {none, 1, " 9.96", "10.0"},
    {none, 1, "-9.96", "-10.0"},           // past the sign: a 1 is inserted
    {5, 1, "-9.96", "  -10.0"},            // ... and the width applied again
    {4, 1, "-99.96", "-100.0"},
    {2, 1, "-9.96", "-?.-"},
    {none, 1, "9.96", "10.0"},             // no sign character at all
    {none, 1, "+9.96", "+10.0"},           // an imaginary part's sign
};

TEST(UsingFormat, Table) {
  for (const Case& c : kCases) {
    EXPECT_EQ(Format(c), c.expected) << "m=" << (c.m ? *c.m : -1) << " n=" << (c.n ? *c.n : -1)
                                     << " text=[" << c.text << "]";
  }
}

TEST(UsingFormat, WidestFormatStaysInItsBuffer) {
  // The largest m and n with the longest number text the printer produces.
  std::string text = " " + std::string(2601, '9') + "." + std::string(2596, '9');
  for (auto [m, n] : {std::pair{2720, 0}, {0, 2720}, {1360, 1360}}) {
    UsingFormat f{true, uint16_t(m), true, uint16_t(n)};
    std::string out(kUsingTextCapacity, '\0');
    size_t len = FormatUsing(text.data(), text.size(), f, out.data());
    ASSERT_LE(len, kUsingTextCapacity);
    size_t dot = std::string(out.data(), len).find('.');
    ASSERT_NE(dot, std::string::npos);
    EXPECT_EQ(len - dot - 1, size_t(n)) << m << "," << n;
  }
}

}  // namespace
}  // namespace kalmir
