// The machine as a program sees it: defseg, poke, pokew, pokes and the peek
// functions on the memory image, varptr( and the value layout behind it,
// out and inp( on the port model, the keys of inkey and input$(, and
// getenv( on an environment of the test's own.
#include <poll.h>
#include <unistd.h>

#include "funcs_test_util.h"
#include "host/batch_console.h"

extern char** environ;

namespace kalmir::testing {
namespace {

using MachineTest = FuncsTest;

TEST_F(MachineTest, PokeAndPeekTheImage) {
  EXPECT_EQ(Type({"defseg = 0x5000: poke 3, 200: pokew 4, 0x1234: pokes 6, \"ab\"",
                  "print peek(3); peek(4); peek(5); peekw(4); peeks(6, 2); peek(8)"}),
            " 200  52  18  4660 ab 0 \n");
  EXPECT_EQ(mem.para(0x5000)[4], 0x34);  // the image itself, little-endian
  EXPECT_EQ(mem.para(0x5000)[7], 'b');
  // Offsets wrap within the 64 KB segment, addresses within the 1 MiB image.
  EXPECT_EQ(Type({"pokew 0xFFFF, 0x0102: print peek(0xFFFF); peek(0); peekw(0xFFFF)",
                  "pokes 0xFFFE, \"xyz\": print peeks(0xFFFE, 3); chr(peek(0))",
                  "defseg = 0xFFFF: poke 0x10, 7: defseg = 0: print peek(0)"}),
            " 2  1  258 \nxyzz\n 7 \n");
  EXPECT_EQ(mem.linear(0)[0], 7);
  // The data space is at segment 0x2000: the program text starts at 0x0E08.
  EXPECT_EQ(Type({"10 rem", "defseg = 0x2000: print peekw(0x0E0A)"}), " 10 \n");
  EXPECT_EQ(Type({"print len(peeks(0, 1080)); len(peeks(5, 0))"}), " 1080  0 \n");
  // `run` clears the variables, which sets the segment back to 0xFF00.
  EXPECT_EQ(Type({"defseg = 0xFF00: poke 9, 42: defseg = 0x1000: poke 9, 1",
                  "new", "10 print peek(9)", "run"}),
            " 42 \n");
}

// The program text lies in the image too. A link poked to lead past the end
// of the text leaves a line nowhere to be stored; the text area stays.
TEST_F(MachineTest, ALinkPokedPastTheTextEnd) {
  EXPECT_EQ(Type({"10 a = 1", "20 b = 2", "defseg = 0x2000: pokew 0x0E08, 0xE000"}), "");
  const uint16_t end = I.text.end;
  EXPECT_EQ(Type({"15 c = 3"}), "System error \n");
  EXPECT_EQ(I.text.end, end);
  std::vector<uint8_t> before(mem.ds(mm::kTextStart), mem.ds(mm::kTextLimit));
  EXPECT_EQ(Type({"10 a = 5"}), "System error \n");
  EXPECT_EQ(Type({"25 d = 4"}), "System error \n");
  EXPECT_EQ(I.text.end, end);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), mem.ds(mm::kTextStart)));
}

// An array block whose header a poke made larger than the array area is
// not closed up by erase: nothing moves.
TEST_F(MachineTest, EraseOfAnArrayBlockChangedByPoke) {
  EXPECT_EQ(Type({"dim a(5): dim b(3): b(1) = 7: p = varptr(a()): defseg = p \\ 65536",
                  "pokew p @ 65536 + 4, 65000: erase a()"}),
            "System error \n");
  EXPECT_EQ(Type({"print b(1)"}), " 7 \n");
}

TEST_F(MachineTest, PokeArguments) {
  const char* ip = "Illegal parameter \n";
  const char* se = "Syntax error \n";
  struct Case { const char* line; const char* out; };
  for (Case c : {Case{"poke 0, 256", ip}, {"pokew 0, 256", ""}, {"pokew 0, 65536", ip},
                 {"poke 65536, 1", ip}, {"poke -1, 1", ip}, {"poke 0 1", se},
                 {"poke 0, 1.0", ip}, {"defseg 5", se}, {"defseg = 65536", ip},
                 {"pokes 0, 1", se}, {"print peeks(0, 1081)", ip}, {"print peeks(0, -1)", se},
                 {"print peeks(-1, 1)", ip}, {"print peek(0", se}, {"print peekw(65536)", ip}})
    EXPECT_EQ(Type({c.line}), c.out) << c.line;
}

TEST_F(MachineTest, VarptrShowsTheValueLayout) {
  // 70000 is the words 0x0002 0x1170 0x0001; a short -5 is 0x8005; the
  // string ab is 0x0801 0x6261.
  EXPECT_EQ(Type({"a = 70000: p = varptr(a): defseg = p \\ 65536: o = p @ 65536",
                  "print peekw(o); peekw(o + 2); peekw(o + 4)"}),
            " 2  4464  1 \n");
  EXPECT_EQ(Type({"n% = -5: p = varptr(n%): defseg = p \\ 65536: print peekw(p @ 65536)"}),
            " 32773 \n");
  EXPECT_EQ(Type({"s# = \"ab\": p = varptr(s#): defseg = p \\ 65536: o = p @ 65536",
                  "print peekw(o); peekw(o + 2)"}),
            " 2049  25185 \n");
  // An element, and a poke that changes a variable.
  EXPECT_EQ(Type({"dim b%(9): b%(7) = 12: p = varptr(b%(7)): defseg = p \\ 65536",
                  "pokew p @ 65536, 99: print b%(7); b%(6)"}),
            " 99  0 \n");
  // The whole array a() is its block: the number of dimensions comes first.
  EXPECT_EQ(Type({"dim c(2, 3): p = varptr(c()): defseg = p \\ 65536: o = p @ 65536",
                  "print peekw(o); peekw(o + 4); peekw(o + 8)"}),
            " 2  2  3 \n");
  // Segment and offset in normal form: the offset is below 16.
  EXPECT_EQ(Type({"print varptr(b%(7)) @ 65536 < 16; varptr(a) @ 65536"}), " 1  0 \n");
  EXPECT_EQ(Type({"print varptr(u())"}), "Undefined array/variable \n");
  EXPECT_EQ(Type({"print varptr(1)"}), "Syntax error \n");
  EXPECT_EQ(Type({"print varptr(a"}), "Syntax error \n");
  EXPECT_EQ(Type({"print varptr(b%(10))"}), "Illegal array index \n");
}

TEST_F(MachineTest, PortsKeepWhatIsWritten) {
  EXPECT_EQ(Type({"out 0x300, 0x1234: print inp(0x300); inp(0x301); inp(0)"}), " 52  255  255 \n");
  EXPECT_EQ(Type({"out 65535, 0: print inp(65535)"}), " 0 \n");
  // The CGA status register shows retrace on every other read.
  EXPECT_EQ(Type({"print inp(0x3DA); inp(0x3DA); inp(0x3DA)"}), " 9  0  9 \n");
  for (const char* bad : {"out 1", "out 1; 2", "out -1, 0", "out 0, 65536", "print inp(65536)",
                          "print inp(-1)", "print inp(\"a\")"})
    EXPECT_EQ(Type({bad}), "Illegal parameter \n") << bad;
}

TEST_F(MachineTest, InkeyTakesAWaitingKeyOnly) {
  EXPECT_EQ(EvalString("inkey"), "");
  backend.Type("A");
  backend.Key(ExtendedKey(0x48));   // Up: no character, scan code 72
  EXPECT_EQ(EvalString("inkey$"), "A");
  EXPECT_EQ(EvalString("inkey"), "H");
  EXPECT_EQ(EvalString("inkey"), "");
}

TEST_F(MachineTest, InputStrReadsKeys) {
  backend.Type("xyz\n");
  EXPECT_EQ(EvalString("input$(3)"), "xyz");
  EXPECT_EQ(EvalString("input$(-1)"), "\r");
  backend.Type("qr");
  EXPECT_EQ(Type({"a = input$(: print a"}), "q\n");   // no argument: one key
  // input$(0) drops the keys typed ahead, never the batch input not yet read.
  int before = backend.typeAheadFlushes;
  EXPECT_EQ(EvalString("input$(0)"), "");
  EXPECT_EQ(backend.typeAheadFlushes, before + 1);
  EXPECT_EQ(EvalString("input$(1)"), "r");
}

TEST_F(MachineTest, InputStrLimitsAndTheEndOfInput) {
  backend.Type(std::string(1080, 'k'));
  EXPECT_EQ(EvalString("input$(1080)"), std::string(1080, 'k'));
  for (const char* bad : {"input$(1081)", "input$(-1081)", "input$(1.0)", "input$(\"1\")"})
    EXPECT_EQ(EvalError(bad), Err(ErrorCode::IllegalParameter)) << bad;
  EXPECT_THROW(Eval("input$(1)"), EndOfInput);
  EXPECT_EQ(con.cursorShape(), CursorShape::Hidden);   // hidden again
}

// The batch back end reports a key only when a byte is there: inkey never
// waits for a writer that is silent.
TEST(BatchKeysTest, AKeyIsWaitingOnlyWhenAByteHasArrived) {
  int in[2], out[2];
  ASSERT_EQ(::pipe(in), 0);
  ASSERT_EQ(::pipe(out), 0);
  {
    BatchConsole batch(in[0], out[1]);
    EXPECT_FALSE(batch.KeyWaiting());
    ASSERT_EQ(::write(in[1], "k", 1), 1);
    EXPECT_TRUE(batch.KeyWaiting());
    EXPECT_EQ(batch.ReadKey(), 'k');
    EXPECT_FALSE(batch.KeyWaiting());
    ::close(in[1]);
    EXPECT_FALSE(batch.KeyWaiting());
    EXPECT_THROW(batch.ReadKey(), EndOfInput);
  }
  ::close(in[0]);
  ::close(out[0]);
  ::close(out[1]);
}

// Runs the test with `environ` replaced by the given entries.
class EnvironmentTest : public FuncsTest {
 protected:
  void Use(std::vector<std::string> entries) {
    entries_ = std::move(entries);
    pointers_.clear();
    for (std::string& e : entries_) pointers_.push_back(e.data());
    pointers_.push_back(nullptr);
    environ = pointers_.data();
  }
  ~EnvironmentTest() override { environ = saved_; }

 private:
  char** saved_ = environ;
  std::vector<std::string> entries_;
  std::vector<char*> pointers_;
};

TEST_F(EnvironmentTest, GetenvFindsTheFirstEntryThatBeginsWithTheName) {
  Use({"PATH=/bin", "HOME=/h", "HOMEDIR=/x", "EMPTY=", "lower=no"});
  EXPECT_EQ(EvalString("getenv(\"home\")"), "/h");
  EXPECT_EQ(EvalString("getenv(\"HOME=\")"), "/h");
  EXPECT_EQ(EvalString("getenv(\"EMPTY\")"), "");
  EXPECT_TRUE(Eval("getenv(\"HOMED\")").isZero());   // HOMED= begins no entry
  EXPECT_TRUE(Eval("getenv(\"nothing\")").isZero());
  EXPECT_TRUE(Eval("getenv(\"lower\")").isZero());   // the name is looked for in upper case
  EXPECT_EQ(EvalString("getenv(\"\")"),
            std::string("PATH=/bin\0HOME=/h\0HOMEDIR=/x\0EMPTY=\0lower=no\0\0", 46));
  for (const char* bad : {"getenv(1)", "getenv(\"A=B\")", "getenv(\"==\")"})
    EXPECT_EQ(EvalError(bad), Err(ErrorCode::IllegalParameter)) << bad;
}

TEST_F(EnvironmentTest, AnEnvironmentLongerThanAStringKeepsTheEntriesThatFit) {
  std::string big = "A=" + std::string(700, 'a'), next = "B=" + std::string(376, 'b');
  Use({big, next, "C=c"});
  // 703 + 379 + the closing zero byte is 1,083: B does not fit, C is not reached.
  EXPECT_EQ(EvalString("getenv(\"\")"), big + std::string(1, '\0') + std::string(1, '\0'));
  Use({"A=" + std::string(1078, 'a')});
  EXPECT_EQ(EvalString("getenv(\"A\")").size(), 1078u);
  Use({"A=" + std::string(1081, 'a')});
  EXPECT_EQ(EvalError("getenv(\"A\")"), Err(ErrorCode::Overflow));
}

}  // namespace
}  // namespace kalmir::testing
