#include <gtest/gtest.h>

#include "host/error.h"

namespace kalmir {
namespace {

// Spot checks of the message table against the system's own texts and numbers.
TEST(ErrorTable, MessagesByCode) {
  struct { int code; const char* text; } cases[] = {
      {1, "Syntax error"}, {3, "Overflow"}, {11, "Division by zero"},
      {29, "Must be integer for \\"}, {36, "Illegal parameter"},
      {46, "Labels too many(>100)"}, {60, "There is a variable that cannot be LOCAL"},
      {63, "different video mode"},
  };
  for (auto& c : cases) EXPECT_EQ(ErrorMessage(ErrorCode(c.code)), c.text) << c.code;
}

TEST(ErrorTable, KeptErrors) {
  int kept = 0;
  for (int c = 1; c <= kErrorCount; ++c) kept += IsKeptInDirectMode(ErrorCode(c));
  EXPECT_EQ(kept, 4);
  EXPECT_TRUE(IsKeptInDirectMode(ErrorCode::OpenedFileExists));
}

}  // namespace
}  // namespace kalmir
