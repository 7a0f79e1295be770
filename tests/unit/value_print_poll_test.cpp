// The pause/break poll while long values are written: with Ctrl held,
// Ctrl-S pauses, and Ctrl-C at the pause breaks (the rest of the text is not
// written and the mask the statement replaced is back in force); any other
// key resumes.
#include <memory>

#include "console_test_backend.h"
#include "core/dispatch_tables.h"
#include "host/error.h"
#include "value/interp.h"
#include "value/print.h"
#include "value/strings.h"

namespace kalmir::testing {
namespace {

class PollTest : public ConsoleTest {
 protected:
  PollTest() : I(std::make_unique<Interp>(mem, con)) {
    InstallHooks(*I);
    text_.assign(1000, 'd');
    value_.resize(2 * (kSlotWords + 1));
    MakeString(ValueRef(value_.data()), reinterpret_cast<const uint8_t*>(text_.data()),
               text_.size());
  }
  ValueRef value() { return ValueRef(value_.data()); }

  std::unique_ptr<Interp> I;
  std::string text_;
  std::vector<uint8_t> value_;
};

TEST_F(PollTest, CtrlSThenCtrlCBreaksAtTheStatement) {
  backend.ctrlHeld = true;
  backend.Key(0x13);
  backend.Key(0x03);
  // The items of `lprint "ddd..."` in the scratch record; the statement's
  // mask is the screen and the printer, the mask before it the screen.
  uint16_t at = mm::kScratchRecord;
  mem.setByte(at, '"');
  for (size_t i = 0; i < text_.size(); ++i) mem.setByte(uint16_t(at + 1 + i), 'd');
  mem.setByte(uint16_t(at + 1 + text_.size()), '"');
  mem.setByte(uint16_t(at + 2 + text_.size()), 0x0D);
  I->tp = at;
  con.mask = kDevScreen | kDevPrinter;
  bool broke = false;
  try {
    PrintItemList(*I, uint16_t(at - 1), kDevScreen);
  } catch (const ToPrompt& t) {
    broke = !t.prompt;
  }
  EXPECT_TRUE(broke);
  EXPECT_EQ(I->cont.pos, at - 1);
  EXPECT_EQ(I->cont.mask, kDevScreen);
  EXPECT_EQ(con.mask, kDevScreen);
  std::string out = backend.out.text();
  EXPECT_EQ(out.find(std::string(257, 'd')), std::string::npos) << "stopped after one piece";
  EXPECT_NE(out.find("Break"), std::string::npos);
}

TEST_F(PollTest, AnotherKeyAfterCtrlSResumes) {
  backend.ctrlHeld = true;
  backend.Key(0x13);
  backend.Key('x');
  PrintValue(*I, value());
  EXPECT_NE(backend.out.text().find(text_), std::string::npos);
  EXPECT_TRUE(backend.keys.empty());
}

TEST_F(PollTest, KeysAreLeftAloneWithoutCtrl) {
  backend.Key(0x13);
  PrintValue(*I, value());
  EXPECT_EQ(backend.keys.size(), 1u);
}

}  // namespace
}  // namespace kalmir::testing
