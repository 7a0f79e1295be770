// The frozen-state file and record: every damage to a file is seen, a
// record that does not fit the session is refused with nothing changed, a
// record read back gives the state it was made from; and whole sessions:
// the video-mode check, the screen and the key line after a melt.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "exec_test_interp.h"
#include "files/freeze_file.h"
#include "files/freeze_state.h"
#include "host/printer.h"
#include "session_fixture.h"
#include "text/tokens.h"

namespace kalmir {
namespace {

// ---- The file ----------------------------------------------------------------------------

class FreezeFileTest : public ::testing::Test {
 protected:
  // The three vectors get different patterns, so a decoder that swapped or shifted blocks would
  // show it. The second memory block is placed to end exactly at 0xA0000: 4960 bytes from 0x9ECA0.
  // The file is encoded last, once the contents are complete.
  FreezeFileTest() : state(300), low(1000), shadow(4960) {
    for (size_t i = 0; i < state.size(); ++i) state[i] = uint8_t(i * 7 + 1);
    for (size_t i = 0; i < low.size(); ++i) low[i] = uint8_t(i ^ 0x5A);
    for (size_t i = 0; i < shadow.size(); ++i) shadow[i] = uint8_t(i >> 3);
    contents.columns = 80;
    contents.rows = 25;
    contents.state = state;
    contents.memory = {{mm::kDataBase, low}, {0xA0000 - uint32_t(shadow.size()), shadow}};
    file = EncodeFreezeFile(id, contents);
  }
  // Returns only the verdict and drops the decoded contents, for the tests that expect a refusal.
  FreezeFileCheck Decode(std::span<const uint8_t> bytes, const FreezeIdentity& with) {
    FrozenFile out;
    return DecodeFreezeFile(bytes, with, &out);
  }

  // Both halves have to match when a file is read: changing either the hash or the version alone
  // makes it Foreign.
  FreezeIdentity id{0x0123456789ABCDEFull, "1.2.3"};
  std::vector<uint8_t> state, low, shadow;
  FrozenFile contents;
  std::vector<uint8_t> file;
};

TEST_F(FreezeFileTest, ATakenFileGivesBackWhatWasPutIn) {
  FrozenFile out;
  ASSERT_EQ(DecodeFreezeFile(file, id, &out), FreezeFileCheck::Ok);
  EXPECT_EQ(out.columns, 80);
  EXPECT_EQ(out.rows, 25);
  EXPECT_EQ(std::vector<uint8_t>(out.state.begin(), out.state.end()), state);
  // Checked with ASSERT because the lines below index both blocks.
  ASSERT_EQ(out.memory.size(), 2u);
  EXPECT_EQ(out.memory[0].address, mm::kDataBase);
  EXPECT_EQ(std::vector<uint8_t>(out.memory[0].bytes.begin(), out.memory[0].bytes.end()), low);
  // The second block is checked by where it ends, not by its bytes.
  EXPECT_EQ(out.memory[1].address + out.memory[1].bytes.size(), 0xA0000u);
}

TEST_F(FreezeFileTest, EveryChangedByteAndEveryCutIsSeen) {
  for (size_t i = 0; i < file.size(); ++i) {
    std::vector<uint8_t> bad = file;
    // One bit is flipped per byte, and its position moves with the index: byte 0 loses or gains
    // bit 0, byte 9 bit 1. Any eight neighbouring bytes therefore cover all eight bit positions.
    bad[i] ^= uint8_t(1u << (i % 8));
    // Any verdict but Ok will do here, since a change in the identity can make the file Foreign
    // instead of Damaged.
    ASSERT_NE(Decode(bad, id), FreezeFileCheck::Ok) << "byte " << i;
  }
  for (size_t n = 0; n < file.size(); ++n)
    ASSERT_NE(Decode(std::span<const uint8_t>(file.data(), n), id), FreezeFileCheck::Ok) << n;
  std::vector<uint8_t> longer = file;
  longer.push_back(0);
  EXPECT_EQ(Decode(longer, id), FreezeFileCheck::Damaged);
}

TEST_F(FreezeFileTest, AFileOfAnotherBuildIsForeign) {
  EXPECT_EQ(Decode(file, {id.layoutHash + 1, id.version}), FreezeFileCheck::Foreign);
  EXPECT_EQ(Decode(file, {id.layoutHash, "1.2.4"}), FreezeFileCheck::Foreign);
  // Twenty bytes are also a cut file, yet the expected verdict is Foreign: a different version has
  // to win over the missing rest.
  EXPECT_EQ(Decode(std::span<const uint8_t>(file.data(), 20), {id.layoutHash, "1.2.4"}),
            FreezeFileCheck::Foreign);
  // A plain program text stands for a file of another kind. sizeof counts the closing zero too, so
  // 24 bytes are passed.
  const char text[] = "10 print \"not frozen\"\r\n";
  EXPECT_EQ(Decode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text), sizeof text),
                   id),
            FreezeFileCheck::Foreign);
}

TEST_F(FreezeFileTest, MemoryOutsideConventionalMemoryFromTheDataSpaceUpIsRefused) {
  // With the 1000 bytes of low, the first address starts one byte too early, the second ends at
  // 0xA0001, one byte too late, and the third lies wholly above the limit. Each file is encoded
  // afresh, so the address is all that is wrong with it.
  for (uint32_t address : {mm::kDataBase - 1, 0xA0000u - 999u, 0xB8000u}) {
    FrozenFile c = contents;
    c.memory = {{address, low}};
    EXPECT_EQ(Decode(EncodeFreezeFile(id, c), id), FreezeFileCheck::Damaged) << address;
  }
}

TEST(FreezeChecksum, AnyChangedWordChangesIt) {
  std::mt19937_64 rng(7);
  // 4099 is 4096 + 3, so the data ends in a partial word.
  std::vector<uint8_t> bytes(4099);
  for (uint8_t& b : bytes) b = uint8_t(rng());
  const uint64_t sum = FreezeChecksum(bytes);
  for (int round = 0; round < 20000; ++round) {
    std::vector<uint8_t> changed = bytes;
    // The start is at most 4090, which keeps the eight changed bytes inside the vector; it need
    // not be a multiple of eight, so a change can straddle two words.
    size_t at = rng() % (bytes.size() - 8);
    // Setting the lowest bit keeps delta from being zero, so at least the byte at the start
    // position really changes.
    uint64_t delta = rng() | 1;
    for (int k = 0; k < 8; ++k) changed[at + k] ^= uint8_t(delta >> (8 * k));
    ASSERT_NE(FreezeChecksum(changed), sum) << at;
  }
  // Trailing zero bytes count: the length is part of the sum.
  std::vector<uint8_t> padded = bytes;
  padded.push_back(0);
  EXPECT_NE(FreezeChecksum(padded), sum);
}

TEST(FreezeChecksum, TheVectorLoopSumsAsTheWordLoopDoes) {
  // Every length around the loops' steps (blocks of 32 bytes, rounds of
  // 128), at every alignment, and a large file; bytes of 0xFF make every
  // lane's sums wrap.
  std::mt19937_64 rng(11);
  // The eight spare bytes leave room for the start offsets, so a span that begins at 7 still ends
  // inside the vector.
  std::vector<uint8_t> bytes(500000 + 8);
  for (uint8_t& b : bytes) b = uint8_t(rng());
  std::vector<uint8_t> ones(1000, 0xFF);
  // Length 0 is included, so both functions must also agree on empty data.
  for (size_t n = 0; n <= 700; ++n) {
    for (size_t at = 0; at < 8; ++at) {
      std::span<const uint8_t> s(bytes.data() + at, n);
      ASSERT_EQ(FreezeChecksum(s), FreezeChecksumPortable(s)) << n << " at " << at;
    }
    std::span<const uint8_t> s(ones.data(), n);
    ASSERT_EQ(FreezeChecksum(s), FreezeChecksumPortable(s)) << n;
  }
  // The length fits no step: 497007 is 3882 rounds of 128, then three blocks of 32 and 15 bytes
  // over. The start at offset 3 makes it unaligned as well.
  std::span<const uint8_t> large(bytes.data() + 3, 497007);
  EXPECT_EQ(FreezeChecksum(large), FreezeChecksumPortable(large));
}

TEST(FreezeChecksum, EachVectorWidthSumsAsTheWordLoopDoes) {
  // FreezeChecksum takes only the widest loop: the narrower one is checked
  // here on its own. Lengths around rounds of 128 and 256 bytes, the last
  // block whole or cut, at odd and even starts; 0xFF bytes wrap every sum.
  std::mt19937_64 rng(13);
  std::vector<uint8_t> bytes(1100 + 8);
  for (uint8_t& b : bytes) b = uint8_t(rng());
  std::vector<uint8_t> ones(1100, 0xFF);
  int widths = 0;
  for (int registerBytes : {32, 64}) {
    // The call on empty data only asks whether this width can run here. A width that gives no
    // result is skipped, and widths counts the ones really compared.
    if (!FreezeChecksumVector({}, registerBytes)) continue;
    ++widths;
    for (size_t n = 0; n <= 1100; ++n) {
      for (size_t at : {0, 3}) {
        std::span<const uint8_t> s(bytes.data() + at, n);
        ASSERT_EQ(FreezeChecksumVector(s, registerBytes), FreezeChecksumPortable(s))
            << registerBytes << ": " << n << " at " << at;
      }
      std::span<const uint8_t> s(ones.data(), n);
      ASSERT_EQ(FreezeChecksumVector(s, registerBytes), FreezeChecksumPortable(s))
          << registerBytes << ": " << n;
    }
  }
#if defined(__x86_64__)
  // Without this check the test would pass with nothing compared if both widths were skipped.
  EXPECT_GE(widths, 1);   // every x86-64 processor we run on has AVX2
#endif
}

// ---- The record -------------------------------------------------------------------------

class FreezeStateTest : public testing::InterpTest {
 protected:
  // A state far from the defaults in every group of fields.
  void MakeBusy() {
    SetPoint(I.prec, 6);
    I.prec.word = 100;
    I.tp = 0x1234;
    // The top moves by whole slots; a record whose top is two bytes off is refused.
    I.calc.top = uint16_t(mm::kResSlot - 3 * mm::kSlotBytes);
    I.opTop = 2;
    I.ops[0] = 0xE1;
    I.ops[1] = 0xEF;
    I.forDepth = 2;
    I.forStack[0] = ForFrame{tok::kVarShort, 17, 0x8002, 0x0F00, 9};
    // The count 123456 needs more than 16 bits, so a record that stored it in one word would give
    // back a different number.
    I.forStack[1] = ForFrame{tok::kVarLong, 0x4100, 1, 0x0F20, 123456};
    I.routineDepth = 1;
    I.routines[0] = RoutineFrame{0x0E40, 3, 1, 0xE474, 0x4200, 0, false, -1};
    I.saveTop = 3;
    // This copies the calculation stack's top, so it has to come after the line that sets it.
    I.cont = Continuation{0x0F10, I.calc.top, 0x05, 0x05, 0x02};
    I.trace = TraceState{true, true, 1};
    I.errorTrap = 0x0E80;
    I.heap.used = 12;
    I.heap.scalarEnd = uint16_t(mm::kHeapSeg + 40);
    I.polyModulus = 7;
    I.randomSeed = 0x12345678;
    I.redirection.print.handle = 9;
    std::snprintf(I.redirection.print.name.data(), 40, "%s", "OUT.TXT");
    I.redirection.print.column = 5;
    I.redirection.inputHandle = 10;
    I.redirection.inputPos = 77;
    std::snprintf(I.redirection.inputName.data(), 40, "%s", "IN.TXT");
    // Slot 4 is filled and slot 3 left free, so a record that shifts the slots by one is noticed.
    DataFileSlot& slot = I.fileTable.slots[4];
    slot.handle = 11;
    slot.mode = FileMode::Input;
    slot.point = 6;
    slot.position = 1234;
    slot.lookAhead = 0x0003;
    std::snprintf(slot.name.data(), 40, "%s", "VALS.KMD");
    DirectFileSlot& direct = I.fileTable.direct[1];
    direct.handle = 12;
    direct.last = 99;
    direct.elementBytes = 20;
    direct.secondBound = 9;
    std::snprintf(direct.name.data(), 40, "%s", "ARR");
    con.printMask = kDevScreen | kDevPrintFile;
    con.screen().state().col = 5;
    con.screen().state().row = 3;
    con.screen().state().textAttribute = 0x1E;
    con.printer().SetLine(12, true);
  }
  // States are compared as encoded records, so a difference shows only in what the record holds.
  // The number of an open handle is not part of that.
  std::vector<uint8_t> Now() { return EncodeMachineState(I); }
};

TEST_F(FreezeStateTest, ARecordReadBackGivesTheStateItWasMadeFrom) {
  MakeBusy();
  const std::vector<uint8_t> busy = Now();
  // The reset and the lines after it move the state away from the busy one, so that the values
  // checked below can only come from the restore.
  ResetRunState(I);
  SetPoint(I.prec, 4);
  I.redirection = RedirectionState{};
  I.fileTable = FileTableState{};
  con.printer().SetLine(0, false);
  con.screen().state().col = 0;
  const std::vector<uint8_t> plain = Now();
  // If the two records were equal, the restore below would prove nothing.
  ASSERT_NE(busy, plain);

  EXPECT_TRUE(MachineStateFits(I, busy));
  EXPECT_EQ(Now(), plain) << "a check changes nothing";
  ASSERT_TRUE(RestoreMachineState(I, busy));
  // The handles now hold kFrozenHandle where they held 9 to 12, and the records are still equal:
  // the record tells that a file is open, not under which number.
  EXPECT_EQ(Now(), busy);
  EXPECT_EQ(I.prec.point, 6);
  // MakeBusy does not set this field itself; 28 goes with the point of 6 that it sets through
  // SetPoint.
  EXPECT_EQ(I.prec.decimals, 28);
  EXPECT_EQ(I.forStack[1].count, 123456u);
  EXPECT_EQ(I.cont.pos, 0x0F10);
  EXPECT_EQ(std::string(I.redirection.print.name.data()), "OUT.TXT");
  EXPECT_EQ(I.redirection.inputPos, 77u);
  EXPECT_EQ(con.printer().column(), 12);
  EXPECT_EQ(con.screen().state().textAttribute, 0x1E);
  // Files come back as to be opened again, never as the old handles.
  EXPECT_EQ(I.redirection.print.handle, kFrozenHandle);
  EXPECT_EQ(I.redirection.inputHandle, kFrozenHandle);
  // This file was never open, so it must stay at 0 and not become a frozen one.
  EXPECT_EQ(I.redirection.lprint.handle, 0);
  EXPECT_EQ(I.fileTable.slots[4].handle, kFrozenHandle);
  EXPECT_EQ(I.fileTable.slots[4].position, 1234u);
  EXPECT_EQ(I.fileTable.slots[3].handle, 0);
  EXPECT_EQ(I.fileTable.direct[1].handle, kFrozenHandle);
  EXPECT_EQ(I.fileTable.direct[1].secondBound, 9u);
  EXPECT_EQ(I.routines[0].waitingAtStepPrompts, -1);
}

TEST_F(FreezeStateTest, ARecordThatDoesNotFitChangesNothing) {
  // Each entry spoils the live interpreter in one respect, and the loop below encodes the result
  // as a bad record. A new entry must be undone by the steps that follow there.
  const std::vector<std::pair<const char*, std::function<void(Interp&)>>> misfits = {
      {"31 for loops", [](Interp& I) { I.forDepth = 31; }},
      {"a short control variable past the table",
       [](Interp& I) {
         I.forDepth = 1;
         // Valid indexes end at kVariableEntries - 1, so this is the first one past the table.
         I.forStack[0] = ForFrame{tok::kVarShort, mm::kVariableEntries, 1, 0x0F00, 1};
       }},
      {"51 routines", [](Interp& I) { I.routineDepth = 51; }},
      {"an operator stack past its end", [](Interp& I) { I.opTop = 110; }},
      {"a calculation slot out of step", [](Interp& I) { I.calc.top = uint16_t(I.calc.top - 2); }},
      {"the end of text past the area", [](Interp& I) { I.text.end = uint16_t(mm::kTextLimit + 1); }},
      {"POINT 1", [](Interp& I) { I.prec.point = 1; }},
      {"a word count past the limit", [](Interp& I) { I.prec.word = uint16_t(I.prec.wordMax + 1); }},
      {"a screen of 40 columns", [](Interp& I) { I.con.screen().state().columns = 40; }},
      {"the shadow elsewhere", [](Interp& I) { --I.con.screen().state().shadowSegment; }},
      {"another heap end", [](Interp& I) { --I.heap.top; }},
      {"a cursor below the screen", [](Interp& I) { I.con.screen().state().row = 25; }},
      {"an open file without a mode",
       [](Interp& I) { I.fileTable.slots[2] = DataFileSlot{7, FileMode::Free}; }},
      {"a mode without an open file",
       [](Interp& I) { I.fileTable.slots[2].mode = FileMode::Output; }},
      {"a direct file of elements too large",
       [](Interp& I) { I.fileTable.direct[0] = DirectFileSlot{7, 3, 2000}; }},
      {"a file name without its end",
       [](Interp& I) { I.redirection.print.name.fill('A'); }},
  };
  MakeBusy();
  I.redirection.print.handle = 9;
  const std::vector<uint8_t> before = Now();
  const uint16_t wordMax = I.prec.wordMax;
  for (const auto& [what, spoil] : misfits) {
    spoil(I);
    const std::vector<uint8_t> bad = Now();
    // Back to the good state: the session's own geometry and limits first,
    // then the rest from the record made before.
    ScreenState& s = con.screen().state();
    // A record is refused when its geometry differs from the session's, so with 40 columns still
    // set the good record would not be accepted either.
    s.columns = 80;
    s.rows = 25;
    // One value serves both fields: the heap ends where the screen's shadow begins, and separate
    // entries above spoil each of them.
    s.shadowSegment = I.heap.top = mm::shadowSegment(25, 80);
    I.prec.wordMax = wordMax;
    ASSERT_TRUE(RestoreMachineState(I, before)) << what;
    // The restore has just turned this handle into kFrozenHandle. It is set to 9 again so that the
    // check at the end of the loop can show that a refused restore leaves open files alone;
    // comparing records would not reveal it.
    I.redirection.print.handle = 9;
    const std::vector<uint8_t> running = Now();
    EXPECT_FALSE(MachineStateFits(I, bad)) << what;
    EXPECT_FALSE(RestoreMachineState(I, bad)) << what;
    EXPECT_EQ(Now(), running) << what;
    EXPECT_EQ(I.redirection.print.handle, 9) << what;
  }
  const std::vector<uint8_t> good = Now();
  // One byte short and wholly empty: a record has to have its exact length, and the longer one
  // below is refused too.
  for (std::vector<uint8_t> cut : {std::vector<uint8_t>(good.begin(), good.end() - 1),
                                   std::vector<uint8_t>{}}) {
    EXPECT_FALSE(RestoreMachineState(I, cut));
    EXPECT_EQ(Now(), good);
  }
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  EXPECT_FALSE(RestoreMachineState(I, longer));
}

TEST_F(FreezeStateTest, TheLayoutHashIsOneValue) {
  // Taken from the default state first, so that the hash can be compared after nearly every group
  // of fields has changed.
  const uint64_t h = FrozenStateLayoutHash(I);
  MakeBusy();
  EXPECT_EQ(FrozenStateLayoutHash(I), h);   // the fields, not their values
}

// ---- Whole sessions ---------------------------------------------------------------------

using FreezeSessionTest = testing::SessionFixture;

TEST_F(FreezeSessionTest, AStateOfAnotherScreenSizeIsAnotherVideoMode) {
  // Thirty rows here against the 25 of the fixture's own back end. Both sessions share one setup,
  // so the second finds the file the first has frozen.
  testing::ScriptBackend tall(80, 30);
  setup.backend = &tall;
  setup.quiet = true;
  tall.Type("10 print 1\na=5\nfreeze\n");
  ASSERT_EQ(RunSession(setup), 0);
  ASSERT_EQ(tall.out.text(), "");
  setup.backend = &backend;
  backend.Type("a=7\nmelt\nprint a\nlist\n");
  ASSERT_EQ(RunSession(setup), 0);
  EXPECT_EQ(backend.out.text(), "different video mode \n 7 \n");
}

TEST_F(FreezeSessionTest, TheScreenComesBackWithThisSessionsKeyLabels) {
  setup.quiet = true;
  const uint16_t shadow = mm::shadowSegment(25, 80);
  // Row 3 from column 5 in attribute 0x1E; F1 labelled "zzz".
  backend.Type("10 print 1\ncls:color 30:locate 5,3:print \"hello\";:color\nkey 1,\"zzz\"\nfreeze\n");
  ASSERT_EQ(RunSession(setup), 0);
  // A new back end starts with its own screen, so the hello can only arrive through the melt.
  testing::ScriptBackend second;
  setup.backend = &second;
  // Offsets into the shadow, at two bytes a cell, character first and then attribute: row 3,
  // column 5 is at 490, and row 24, column 3, on the key line, is at 3846.
  const std::string cell = std::to_string((3 * 80 + 5) * 2);
  const std::string label = std::to_string((24 * 80 + 3) * 2);
  second.Type("melt\ndefseg=" + std::to_string(shadow) + ":print chr$(peek(" + cell + "));peek(" +
              cell + "+1);chr$(peek(" + label + "));peek(" + label + "+1)\n");
  ASSERT_EQ(RunSession(setup), 0);
  // 30 is the attribute 0x1E that the text was frozen with. The l in attribute 112 (0x70) belongs
  // to this session's key line, where F1 was never relabelled zzz.
  EXPECT_EQ(second.out.text(), "h 30 l 112 \n");
}

}  // namespace
}  // namespace kalmir
