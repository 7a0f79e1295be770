// Arrays in expanded memory over drivers that fail: the three driver
// messages, a mapping failure that frees the handle, and the descriptor
// record of a local array on the SaveStack.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "exec/save_stack.h"
#include "exec_test_interp.h"
#include "ext/ema_arrays.h"
#include "ext/ema_descriptor.h"
#include "host/error.h"
#include "host/expanded_memory.h"

namespace kalmir::testing {
namespace {

class EmaTest : public InterpTest {
 protected:
  void UseDriver(EmsConfig config) {
    ems = std::make_unique<ExpandedMemory>(mem, config);
    I.ems = ems.get();
  }
  // Runs a direct line; returns the screen's first row when it ends at the
  // prompt without an error, or the error code.
  std::string RunToPrompt(const std::string& line) {
    try {
      Run(line);
    } catch (const ToPrompt& t) {
      return (t.prompt ? "prompt: " : "") + FirstRow();
    } catch (const BasicError& e) {
      return "error " + std::to_string(int(e.code));
    }
    return "ran";
  }
  // The text of the screen's first row, up to its last character.
  std::string FirstRow() {
    std::string s;
    for (int c = 0; c < con.width(); ++c) s += char(uint8_t(con.cell(c, 0)));
    return s.substr(0, s.find_last_not_of(std::string(" \0", 2)) + 1);
  }
  std::unique_ptr<ExpandedMemory> ems;
};

TEST_F(EmaTest, DriverFailuresPrintTheirMessageAndTakeNoHandle) {
  struct Case {
    const char* name;
    EmsConfig config;
    bool installed;
    const char* shown;
  };
  const Case cases[] = {
      {"no driver", EmsConfig{}, false, "prompt: EMS driver is not ready."},
      {"no pages", EmsConfig{0}, true, "prompt: EMS driver is not ready."},
      {"frame in conventional memory", EmsConfig{64, 0x9000, 0x40}, true,
       "prompt: EMS address must >= A000H"},
      {"version 3.2", EmsConfig{64, mm::kEmsPageFrameSeg, 0x32}, true,
       "prompt: EMS driver is too old."},
  };
  for (const Case& c : cases) {
    con.ClearScreen();
    if (c.installed) UseDriver(c.config); else I.ems = nullptr;
    for (const char* line : {"useema", "emaword 5", "dim ema(3)"}) {
      con.ClearScreen();
      EXPECT_EQ(RunToPrompt(line), c.shown) << c.name << ": " << line;
      EXPECT_FALSE(EmaHandleHeld(I)) << c.name;
    }
  }
}

TEST_F(EmaTest, AMappingFailureFreesTheHandle) {
  UseDriver(EmsConfig{64});
  ASSERT_EQ(RunToPrompt("dim ema(1;3):ema(1;2)=5"), "ran");
  ASSERT_TRUE(EmaHandleHeld(I));
  // A poked descriptor that points beyond the handle's pages.
  EmaDescriptor d(mem, 1);
  d.Define(0x00700000, d.a(), d.b());
  EXPECT_EQ(RunToPrompt("print ema(1;2)"), "error " + std::to_string(int(ErrorCode::EmaAreaFull)));
  EXPECT_FALSE(EmaHandleHeld(I));
  EXPECT_EQ(ems->FreePages(), 64u);
  EXPECT_EQ(RunToPrompt("print ema(1;2)"),
            "error " + std::to_string(int(ErrorCode::UndefinedVariable)));
}

// Bottom to top: the descriptor's base (low, high), a and b as tagged
// words, its address in the table (tagged), 0x28. The descriptor is marked
// free, and undoing the record gives it back.
TEST_F(EmaTest, ALocalArraySavesItsDescriptor) {
  UseDriver(EmsConfig{64});
  ASSERT_EQ(RunToPrompt("dim ema(0;9):dim ema(2;5,7)"), "ran");
  EmaDescriptor d(mem, 2);
  ASSERT_EQ(d.base(), 10u * 1024);
  SavePush(I, save::kMarker);
  SaveEmaDescriptor(I, 2);
  std::vector<uint16_t> words;
  for (uint16_t i = 0; i < I.saveTop; ++i) words.push_back(SaveWord(I, i));
  EXPECT_EQ(words, (std::vector<uint16_t>{0, 10240, 1, 0, 5, 1, 7, 1, 32, 1, 0x28}));
  EXPECT_FALSE(d.defined());
  UndoBindings(I);
  EXPECT_EQ(I.saveTop, 0);
  EXPECT_TRUE(d.defined());
  EXPECT_EQ(d.base(), 10u * 1024);
  EXPECT_EQ(d.a(), 5);
  EXPECT_EQ(d.b(), 7);
  // An address that names no descriptor is refused.
  for (uint16_t address : {8, 256}) {
    I.saveTop = 0;
    for (uint16_t w : {0, 0, 0, 0, 0}) SavePush(I, w);
    SavePushTagged(I, address);
    SavePush(I, save::kEmaTag);
    EXPECT_EQ(ErrorOf([&] { UndoBindings(I); }), int(ErrorCode::StackMismatch)) << address;
  }
}

}  // namespace
}  // namespace kalmir::testing
