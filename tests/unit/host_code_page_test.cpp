// Host names shown in the screen's code page.
#include <gtest/gtest.h>

#include "host/code_page.h"

namespace kalmir {
namespace {

// Host names shown in the screen's code page: what the code page lacks, or
// bytes that are no UTF-8, become "?"; without a code page bytes stay.
TEST(HostTextForScreen, NamesInTheCodePage) {
  EXPECT_EQ(HostTextForScreen("caf\xc3\xa9.km", CodePage::Cp437), "caf\x82.km");
  EXPECT_EQ(HostTextForScreen("\xe2\x82\xac\xff.km", CodePage::Cp437), "??.km");
  EXPECT_EQ(HostTextForScreen("\xe6\x97\xa5.km", CodePage::ShiftJis), "\x93\xfa.km");
  EXPECT_EQ(HostTextForScreen("caf\xc3\xa9", CodePage::Bytes), "caf\xc3\xa9");
  EXPECT_EQ(HostTextForScreen("cut\xc3", CodePage::Cp437), "cut?");
}

}  // namespace
}  // namespace kalmir
