// The program-file and listing commands on a whole interpreter: what they
// leave in memory and on the disk where a transcript cannot look (bload's
// array, the link caches after load, the clock-made name), and the
// keyboard and break polls of a listing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "console/console.h"
#include "console_test_backend.h"
#include "core/dispatch_tables.h"
#include "core/input_cycle.h"
#include "core/run_state.h"
#include "host/dos_files.h"
#include "host/memory.h"
#include "host/printer.h"
#include "text/keywords.h"
#include "text/line_store.h"
#include "text/variable_entry.h"
#include "value/interp.h"
#include "value/variables.h"

namespace kalmir {
namespace {

namespace fs = std::filesystem;
using testing::ScriptBackend;
using testing::TempPath;

// An interpreter over a scripted keyboard, with drive C: in a directory of
// its own.
class Machine : public ::testing::Test {
 protected:
  Machine()
      : dir(MakeDirectory()),
        printer(TempPath("commands.prn")),
        con(mem, backend, printer),
        files(dir.string(), [](std::string_view) { return std::optional<std::string>(); }),
        I(mem, con) {
    InstallHooks(I);
    InstallKeywordTables(mem);
    I.files = &files;
    I.breakArmed = &breakFlag;
    I.heap.top = mm::shadowSegment(25, 80);
    I.heap.scalarBase = mm::kHeapSeg;
    SetDefaults(I.prec);
    ClearVariables(I);
    ResetRunState(I);
    ClearProgram(mem, I.text);
  }
  ~Machine() override { fs::remove_all(dir); }

  static fs::path MakeDirectory() {
    static int serial = 0;
    fs::path d = fs::path(::testing::TempDir()) /
                 ("kalmir_commands_" + std::to_string(getpid()) + "_" + std::to_string(++serial));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
  }

  // Types a line as the input cycle takes it; returns what it printed.
  std::string Type(std::string_view line) {
    std::string before = backend.out.text();
    std::memcpy(mem.ds(mm::kInputLineText), line.data(), line.size());
    mem.setByte(uint16_t(mm::kInputLineText + line.size()), 0x0D);
    if (ProcessTypedLine(I, uint16_t(line.size() + 1))) PrintPrompt(I);
    return backend.out.text().substr(before.size());
  }
  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  std::string ReadFile(const std::string& name) {
    std::stringstream s;
    s << std::ifstream(dir / name, std::ios::binary).rdbuf();
    return s.str();
  }
  // The VariableTable entry of a bound name.
  const uint8_t* Entry(uint8_t cls, std::string_view name) {
    for (uint16_t i = 0; i < I.heap.used; ++i) {
      const uint8_t* e = VariableEntry(mem, i);
      if (e[kEntryClass] == cls && std::string_view(reinterpret_cast<const char*>(e + 2),
                                                    name.size()) == name)
        return e;
    }
    return nullptr;
  }

  fs::path dir;
  Memory mem;
  ScriptBackend backend;
  PrinterDevice printer;
  Console con;
  DosFiles files;
  Interp I;
  volatile std::sig_atomic_t breakFlag = 0;
};

TEST_F(Machine, BloadFillsTheArrayWithHeaderArgumentsAndRoutine) {
  WriteFile("r.KMB", "\x90\x90\xCB");
  ASSERT_EQ(Type("dim a%(200)"), "OK \n");
  // The storage of a%(200): 201 words after the 32-byte header.
  uint16_t paragraph = Memory::load16(Entry(0x82, "A") + kEntryValue);
  uint8_t* block = mem.para(paragraph);
  std::memset(block + 132, 0xEE, 4);   // the slot of the empty argument
  ASSERT_EQ(Type("bload \"r\", a%(x,,y%)"), "OK \n");

  EXPECT_EQ(std::string(reinterpret_cast<char*>(block + 256), 4), std::string("\x90\x90\xCB\0", 4));
  EXPECT_EQ(Memory::load16(block + 64), (540 + 1) * 2);
  EXPECT_EQ(Memory::load16(block + 66), 1088);
  EXPECT_EQ(Memory::load16(block + 68), 0x0904);
  EXPECT_EQ(Memory::load16(block + 70), 4);
  EXPECT_EQ(Memory::load16(block + 72), mm::kConstantsSeg);

  auto far = [&](int slot) {
    return uint32_t(Memory::load16(block + 128 + 4 * slot + 2)) * 16 +
           Memory::load16(block + 128 + 4 * slot);
  };
  // x: a long scalar, its storage block; y%: a short scalar, its value word.
  const uint8_t* x = Entry(0x83, "X");
  const uint8_t* y = Entry(0x81, "Y");
  ASSERT_TRUE(x && y);
  EXPECT_EQ(far(0), uint32_t(Memory::load16(x + kEntryValue)) * 16);
  EXPECT_EQ(far(2), uint32_t(y + kEntryValue - mem.raw()));
  EXPECT_EQ(Memory::load32(block + 132), 0xEEEEEEEEu);
}

TEST_F(Machine, BloadRefusesARoutineThatFillsTheRoom) {
  // a%(200) holds 2 x 201 + 32 = 434 bytes: 178 of them for the routine.
  ASSERT_EQ(Type("dim a%(200)"), "OK \n");
  WriteFile("fits.KMB", std::string(177, 'x'));
  WriteFile("full.KMB", std::string(178, 'x'));
  EXPECT_EQ(Type("bload \"fits\", a%()"), "OK \n");
  EXPECT_EQ(Type("bload \"full\", a%()"), "Array size too small \n");
}

TEST_F(Machine, LoadClearsTheLinkCachesTheFileHeld) {
  // 10 if 1 then print: the if slot holds 0x2222 in the file.
  WriteFile("s.KM", std::string("\x0E\x00\x0A\x00\x03\x8D\x22\x22\xF1\x01\x00\x8E\x99\x0D\x00\x00",
                                16));
  ASSERT_EQ(Type("load \"s\""), "OK \n");
  EXPECT_EQ(mem.byte(mm::kTextStart + 5), 0x8D);
  EXPECT_EQ(mem.word(mm::kTextStart + 6), 0);
  EXPECT_EQ(mem.word(mm::kTextStart), mm::kTextStart + 14);
  EXPECT_EQ(I.currentLine, 0);
}

TEST_F(Machine, AFileTooLargeForTheLoadBufferEmptiesTheProgram) {
  Type("10 print \"old\"");
  WriteFile("big.KM", std::string(65280, ' '));
  EXPECT_EQ(Type("load \"big\""), "Text area full \n");
  EXPECT_EQ(Type("list"), "OK \n");
  // Read whole: an image too large for the text area.
  WriteFile("big.KM", std::string(65278, ' ') + std::string(1, '\0'));
  Type("10 print \"old\"");
  EXPECT_EQ(Type("load \"big\""), "Text area full \n");
  EXPECT_EQ(Type("list"), "OK \n");
}

TEST_F(Machine, AppendMakesTheFirstAppendedLineTheCurrentLine) {
  WriteFile("p.KM", "10 print\r\n20 print\n");
  Type("100 print");
  ASSERT_EQ(Type("append \"p\""), "OK \n");
  EXPECT_EQ(I.currentLine, 1100);
}

TEST_F(Machine, SaveToADirectoryNamesTheFileFromTheClock) {
  Type("10 print");
  std::time_t now = std::time(nullptr);
  ASSERT_EQ(Type("save \"\""), "OK \n");
  std::string name;
  for (auto& e : fs::directory_iterator(dir)) name = e.path().filename().string();
  // Eight digits: day of the month, hour, minute, second; then ".KM".
  ASSERT_EQ(name.size(), 11u) << name;
  EXPECT_EQ(name.substr(8), ".KM");
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(name[i] >= '0' && name[i] <= '9') << name;
  std::tm local;
  localtime_r(&now, &local);
  int day = std::stoi(name.substr(0, 2));
  EXPECT_TRUE(day == local.tm_mday || day == (local.tm_mday % 31) + 1) << name;
  EXPECT_EQ(ReadFile(name), std::string("\x07\x00\x0A\x00\x03\x99\x0D\x00\x00", 9));
}

TEST_F(Machine, AFailedSaveLeavesTheOldFile) {
  WriteFile("ro.KM", "old contents");
  fs::permissions(dir / "ro.KM", fs::perms::owner_read);
  Type("10 print");
  backend.Type("y");
  EXPECT_EQ(Type("save \"ro\""), "Rewrite?(Y/N)   y\nDisk error \n");
  EXPECT_EQ(ReadFile("ro.KM"), "old contents");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

class Listing : public Machine {
 protected:
  void SetUp() override {
    Type("10 print 1");
    Type("20 print 2");
  }
};

TEST_F(Listing, CtrlCWhileCtrlIsHeldStopsWithThePrompt) {
  backend.ctrlHeld = true;
  backend.Key(0x03);
  EXPECT_EQ(Type("list"), "OK \n");
  EXPECT_TRUE(backend.keys.empty());
}

TEST_F(Listing, CtrlSPausesUntilAKeyIsPressed) {
  backend.ctrlHeld = true;
  backend.Key(0x13);
  backend.Key('a');
  EXPECT_EQ(Type("list"), "   10   print 1\n   20   print 2\nOK \n");
  EXPECT_TRUE(backend.keys.empty());
}

TEST_F(Listing, OtherKeysStayForTheEditor) {
  backend.ctrlHeld = true;
  backend.Key('b');
  EXPECT_EQ(Type("list 20"), "   20   print 2\nOK \n");
  EXPECT_EQ(backend.keys.size(), 1u);
}

TEST_F(Listing, ABreakEndsTheListingAndTheStatementLoopBreaks) {
  breakFlag = 1;
  EXPECT_EQ(Type("list"), "Break\n");
  EXPECT_EQ(I.listEnd, 0);
  EXPECT_EQ(Type("list"), "   10   print 1\n   20   print 2\nOK \n");
}

TEST_F(Listing, LlistLeavesThePrinterOutOfTheRouting) {
  EXPECT_EQ(Type("llist 10"), "   10   print 1\nOK \n");
  EXPECT_EQ(con.mask, kDevScreen);
}

}  // namespace
}  // namespace kalmir
