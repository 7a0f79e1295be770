// The keys of a terminal as PC keys: the escape sequences of xterm, the
// VT220, rxvt and the Linux console, the control bytes, ESC alone and with
// a letter, typed UTF-8 in a code page; and the reader thread over a pipe.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "host/console_backend.h"
#include "host/key_decoder.h"
#include "host/terminal_input.h"

namespace kalmir {
namespace {

std::vector<int> Decode(const std::string& bytes, CodePage cp = CodePage::Bytes) {
  KeyDecoder d(cp);
  std::vector<int> keys;
  d.Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), keys);
  d.Timeout(keys);
  return keys;
}

// The scan codes of the PC keyboard for the keys a terminal sends as sequences.
TEST(KeyDecoderTest, SequencesBecomeExtendedKeys) {
  struct Case {
    const char* bytes;
    int key;
  } cases[] = {
      {"\x1b[A", ExtendedKey(0x48)},    {"\x1bOA", ExtendedKey(0x48)},   // Up
      {"\x1b[B", ExtendedKey(0x50)},    {"\x1b[C", ExtendedKey(0x4D)},
      {"\x1b[D", ExtendedKey(0x4B)},    {"\x1b[H", ExtendedKey(0x47)},   // Home
      {"\x1b[1~", ExtendedKey(0x47)},   {"\x1b[F", ExtendedKey(0x4F)},   // End
      {"\x1b[4~", ExtendedKey(0x4F)},   {"\x1b[2~", ExtendedKey(0x52)},  // Ins
      {"\x1b[3~", ExtendedKey(0x53)},   {"\x1b[5~", ExtendedKey(0x49)},  // Del, PgUp
      {"\x1b[6~", ExtendedKey(0x51)},   {"\x1b[1;5D", ExtendedKey(0x73)},  // PgDn, Ctrl-Left
      {"\x1b[1;5C", ExtendedKey(0x74)}, {"\x1b[1;5H", ExtendedKey(0x77)},  // Ctrl-Home
      {"\x1bOd", ExtendedKey(0x73)},    {"\x1b[7^", ExtendedKey(0x77)},    // rxvt
      {"\x1bOP", ExtendedKey(0x3B)},    {"\x1b[11~", ExtendedKey(0x3B)},   // F1
      {"\x1b[[A", ExtendedKey(0x3B)},   {"\x1bOS", ExtendedKey(0x3E)},     // F1 (Linux), F4
      {"\x1b[15~", ExtendedKey(0x3F)},  {"\x1b[21~", ExtendedKey(0x44)},   // F5, F10
      {"\x1b[23~", ExtendedKey(0x85)},  {"\x1b[1;2P", ExtendedKey(0x54)},  // F11, Shift-F1
      {"\x1b[24~", kPrintScreenKey},    {"\x1b[Z", ExtendedKey(0x0F)},     // F12, Shift-Tab
      {"\x1bx", ExtendedKey(0x2D)},     {"\x1b" "1", ExtendedKey(0x78)},      // Alt-X, Alt-1
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), std::vector<int>{c.key}) << c.bytes + 1;
}

TEST(KeyDecoderTest, ControlBytesAndTheEscapeKey) {
  EXPECT_EQ(Decode("\x03\x13\x1c\x1a\r\t"), (std::vector<int>{0x03, 0x13, 0x1C, 0x1A, 0x0D, 0x09}));
  EXPECT_EQ(Decode("\x7f"), std::vector<int>{0x08});          // Backspace
  EXPECT_EQ(Decode("\x1b"), std::vector<int>{0x1B});          // alone, after the delay
  EXPECT_EQ(Decode("\x1b\x1b[A"), (std::vector<int>{0x1B, ExtendedKey(0x48)}));
  EXPECT_EQ(Decode("\x1b;"), (std::vector<int>{0x1B, ';'}));  // no Alt key: Escape, then the byte
}

// An escape sequence that is no key is dropped whole, also when it is cut
// short by the delay; a sequence split over two reads is one key.
TEST(KeyDecoderTest, UnknownAndSplitSequences) {
  EXPECT_EQ(Decode("a\x1b[99~b\x1b[?1;2cc"), (std::vector<int>{'a', 'b', 'c'}));
  EXPECT_EQ(Decode("\x1b[1;5"), std::vector<int>{});
  KeyDecoder d;
  std::vector<int> keys;
  d.Feed(reinterpret_cast<const uint8_t*>("\x1b["), 2, keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(d.pending());
  d.Feed(reinterpret_cast<const uint8_t*>("3~x"), 3, keys);
  EXPECT_EQ(keys, (std::vector<int>{ExtendedKey(0x53), 'x'}));
}

// Typed UTF-8 in the code page's bytes (the tables of code page 437 and of
// Shift-JIS); characters it lacks are dropped. Without a code page bytes
// are keys as they are.
TEST(KeyDecoderTest, Utf8InTheCodePage) {
  EXPECT_EQ(Decode("\xc3\xa9\xe2\x95\x90\xe2\x82\xac", CodePage::Cp437),
            (std::vector<int>{0x82, 0xCD}));                 // é, ═; no euro sign
  EXPECT_EQ(Decode("\xe3\x81\x82\xef\xbd\xb1", CodePage::ShiftJis),
            (std::vector<int>{0x82, 0xA0, 0xB1}));           // あ, half-width ｱ
  EXPECT_EQ(Decode("\xc3\xa9", CodePage::Bytes), (std::vector<int>{0xC3, 0xA9}));
}

// ---- The reader thread -------------------------------------------------------------

class TerminalInputTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::pipe(fds_), 0); }
  void TearDown() override {
    input_.reset();
    for (int fd : fds_)
      if (fd >= 0) ::close(fd);
  }
  void Open() {
    input_ = std::make_unique<TerminalInput>(fds_[0], KeyDecoder());
    input_->ArmBreakOn(&breakFlag_);
    input_->Start();
  }
  void Send(const std::string& s) {
    ASSERT_EQ(::write(fds_[1], s.data(), s.size()), ssize_t(s.size()));
  }

  int fds_[2] = {-1, -1};
  volatile std::sig_atomic_t breakFlag_ = 0;
  std::unique_ptr<TerminalInput> input_;
};

TEST_F(TerminalInputTest, KeysArriveDecodedAndRaiseAttention) {
  Open();
  EXPECT_FALSE(input_->KeyWaiting());
  Send("a\x1b[A");
  EXPECT_EQ(input_->WaitKey(5000), 'a');
  EXPECT_EQ(input_->WaitKey(5000), ExtendedKey(0x48));
  EXPECT_TRUE(input_->attention()->load());
  EXPECT_EQ(input_->WaitKey(50), TerminalInput::kNoKey);
  EXPECT_EQ(breakFlag_, 0);
}

// Ctrl-C arms the break as it arrives, and is still a key; the print-screen
// key comes before keys typed ahead of it.
TEST_F(TerminalInputTest, CtrlCArmsTheBreakAndPrintScreenGoesFirst) {
  Open();
  Send("xy");
  while (!input_->KeyWaiting()) usleep(1000);
  usleep(20000);
  Send("\x1b[24~\x03");
  for (int i = 0; i < 5000 && breakFlag_ == 0; ++i) usleep(1000);
  EXPECT_EQ(breakFlag_, 1);
  EXPECT_EQ(input_->WaitKey(5000), kPrintScreenKey);
  EXPECT_EQ(input_->WaitKey(5000), 'x');
  EXPECT_EQ(input_->WaitKey(5000), 'y');
  EXPECT_EQ(input_->WaitKey(5000), 0x03);
}

TEST_F(TerminalInputTest, KeysLeftAreReadThenTheEndOfInput) {
  Open();
  Send("q");
  ::close(fds_[1]);
  fds_[1] = -1;
  EXPECT_EQ(input_->WaitKey(5000), 'q');
  EXPECT_THROW(input_->WaitKey(5000), EndOfInput);
}

TEST_F(TerminalInputTest, FlushDropsWhatWasTypedAhead) {
  Open();
  Send("abc");
  for (int i = 0; i < 5000 && input_->PeekKey() != 'a'; ++i) usleep(1000);
  usleep(20000);
  input_->FlushTypeAhead();
  EXPECT_FALSE(input_->KeyWaiting());
  EXPECT_EQ(input_->WaitKey(30), TerminalInput::kNoKey);
}

}  // namespace
}  // namespace kalmir
