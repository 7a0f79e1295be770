// The interpreter's state, passed explicitly to every statement, function
// and evaluator routine (as lua_State is in Lua). It gathers what the
// subsystems share: the memory image, the console, the program text, the
// calculation stack, the precision settings and the run state. Data that
// belongs in the image (program text, values, variables, tables) lives
// there; this record holds the registers and small stacks around it.
//
// Higher floors (functions, statements, the core loop) reach the evaluator
// through this record; the evaluator reaches them back only through the
// dispatch tables and hooks that the core fills at start-up.
#pragma once

#include <array>
#include <csignal>
#include <cstdint>

#include "arith/arith.h"
#include "arith/precision.h"
#include "console/console.h"
#include "files/file_table_state.h"
#include "files/redirection_state.h"
#include "host/clock.h"
#include "host/expanded_memory.h"
#include "host/memory.h"
#include "host/ports.h"
#include "text/text_state.h"
#include "value/calc_stack.h"
#include "value/code_cache.h"
#include "value/value.h"

namespace kalmir {

class DosFiles;
struct Graphics;
struct Interp;
using Handler = void (*)(Interp&);

// Handlers selected by token bytes, one table per token range. Filled once by
// the core (core/dispatch_tables.cpp); a slot that is not built raises
// "Syntax error".
struct DispatchTables {
  Handler statement[0x50];       // single-byte statements 0x80..0xCF
  Handler command[0x30];         // FunctionPrefix + 0x80..0xAF
  Handler extStatement[0x17];    // ExtendedPrefix + 0x80..0x96
  Handler function[0x50];        // FunctionPrefix + 0xB0..0xFF in expressions
  Handler extFunction[0x3D];     // ExtendedPrefix + 0xC0..0xFC in expressions
};

// Calls from lower floors up into higher ones, filled by the core.
struct Hooks {
  Handler userFunction = nullptr;     // `fn` / period call inside an expression
  Handler commandFunction = nullptr;  // FunctionPrefix + 0x88, 0x99, 0x9A as operands
  // The statement loop, for the statements that run one of their own (a user
  // function's body) or continue at a line start (jumps).
  void (*runStatements)(Interp&, int routineDepth) = nullptr;
  Handler lineStart = nullptr;
  // Break at a position (a Ctrl-C seen while printing or reading input);
  // does not return.
  void (*breakAt)(Interp&, uint16_t pos) = nullptr;
  // `end`, also reached when a statement runs off the end of the program.
  Handler endProgram = nullptr;
  // One `ema(` item of a `dim` list, entered after its token.
  Handler dimEma = nullptr;
  // Leaves graphics mode when it is on (the display back to text), as
  // `load`, `list`, `edit`, `console` and others do first.
  Handler leaveGraphics = nullptr;
};

// ---- Run-time records of the statements ------------------------------------------

struct ForFrame {
  uint8_t cls;          // 0x81 short or 0x83 long control variable
  uint16_t var;         // 0x81: VariableTable index; 0x83: storage paragraph
  uint16_t step;        // sign-magnitude
  uint16_t body;        // TextPointer of the loop body
  uint32_t count;       // passes still to make, the current one included
};
inline constexpr int kForFrames = 30;

struct RoutineFrame {
  uint16_t returnPos;
  uint16_t saveMark;
  uint16_t argMark;
  uint16_t resultMark;
  uint16_t localHeapMark;
  uint32_t emaMark;
  bool inExpression;    // resumes inside the evaluator (function call)
  // For a function call: the number of step prompts open while its
  // evaluation waits for the value, in the statement loop that runs the
  // function; -1 once a Break or `end` has abandoned the evaluation (the
  // frame stays until the run state is reset, but nothing can take its
  // value any more). A return is possible only from that statement loop,
  // not from a line typed at a step prompt opened inside the function.
  int waitingAtStepPrompts;
};
inline constexpr int kRoutineFrames = 50;

// Where `cont` resumes, and what was in force when the program stopped.
struct Continuation {
  uint16_t pos = 0;               // 0: nothing to continue
  uint16_t calcTop = mm::kResSlot;
  uint8_t mask = kDevScreen, printMask = kDevScreen, lprintMask = kDevPrinter;
};

// Automatic line numbers (`auto`): the last number used and the column
// typing starts in (5 + the indentation of the line before).
struct AutoMode {
  bool on = false;
  uint16_t last = 0;
  uint8_t column = 8;
};

struct TraceState {
  bool on = false;
  bool step = false;
  int depthLimit = -1;            // RoutineStack depth, -1: no limit
};

// Storage of long and extra-long variables and arrays in the variable heap.
struct VariableHeap {
  uint16_t scalarBase = mm::kHeapSeg;  // scalar blocks grow upward from here
  uint16_t scalarEnd = mm::kHeapSeg;   // free end of the scalar area
  uint16_t arrayStart = 0;             // array blocks start here ...
  uint16_t arrayEnd = 0;               // ... and their free end is here
  uint16_t top = 0;                    // end of the heap (the shadow buffer)
  uint16_t used = 0;                   // VariableTable entries in use
};

// The arrays in expanded memory (ext/ema_arrays.h): the one EMS handle that
// holds them all, the element size S in bytes, the next free byte of the
// handle's memory and the 64 KB bank in the page frame. Their descriptors
// live in the image (mm::kEmsDescriptorSeg).
struct EmaState {
  uint16_t handle = 0;          // 0: expanded memory not prepared
  uint16_t frameSegment = 0;    // where the driver's page frame lies
  uint16_t elementBytes = 0;    // S, a power of two up to 1,024
  uint32_t nextFree = 0;
  uint32_t mappedBank = 0;
};

// The stopwatch reference that `clr time` records: the tick count, and the
// DOS day of the week and time of day. `time` and `time1000` measure from it.
struct StopwatchReference {
  uint32_t ticks = 0;
  DosDateTime at;
};

// ---- The interpreter's state, in two records --------------------------------------
//
// MachineState is what the machine holds and what a frozen state must
// save: the registers and stacks of the interpreter, the heap pointers, the
// precision, the run and trace state, the redirection. It lives beside the
// image (which holds the program text, the values, the tables) and has no
// pointers into the host.
//
// The operator stack is part of it, not of the image: it is empty at every
// statement boundary except inside a user function called from an
// expression, no machine code runs that could read it, and the evaluator
// touches it for every operator. The two words at mm::kCalcTopWord and
// mm::kOperatorTopWord are not kept up to date (bload names the first to a
// routine that can never run).
struct MachineState {
  // The TextPointer: data-space offset of the next item byte.
  uint16_t tp = 0;

  CalcStack calc;
  Precision prec;
  TextState text;

  // Operator stack of the evaluator (the tokens of pending operators and the
  // two sentinels); it holds 109 bytes.
  std::array<uint8_t, mm::kOperatorStackSize> ops{};
  int opTop = 0;

  // Statement run state.
  bool directLine = true;          // executing a typed line without a number
  bool breakEnabled = true;        // `stop 0` switches Ctrl-C off
  Continuation cont;
  uint16_t currentLine = 0;        // listed at a break or error; edit/auto start here
  uint16_t errorTrap = 0;          // text position of `on error goto`, 0: none
  bool errorTrapAtLineStart = false;  // the trap names a line (not a label)
  TraceState trace;
  AutoMode autoMode;               // `auto`: the next line number and column
  bool blockActive = false;        // a block statement is running
  uint16_t readPos = mm::kTextStart;  // next `read` search position
  bool readInData = false;         // readPos lies just after a data item

  std::array<ForFrame, kForFrames> forStack{};
  int forDepth = 0;
  std::array<RoutineFrame, kRoutineFrames> routines{};
  int routineDepth = 0;
  uint16_t saveTop = 0;            // SaveStack words in use

  // ---- Labels and user routines (exec/labels.h, exec/routines.h) ----
  uint16_t labelCount = 0;         // LabelTable entries in use
  // How many by-address parameters refer to each VariableTable entry (an
  // entry has no room for the count); `local` refuses such a variable.
  std::array<uint8_t, mm::kVariableEntries> aliasCount{};

  VariableHeap heap;
  RedirectionState redirection;    // files of `print =`, `lprint =`, `input =`
  FileTableState fileTable;        // the numbered and the direct data files
  ReadAheadCache readAhead;        // what has been read ahead of the numbered input files
  RenameChoice renameChoice;       // the file `rename` chose on the selection screen
  uint16_t polyModulus = 0;        // PolyModulus, 0 when none
  uint32_t randomSeed = 0x4E3CE5ED;  // RandomSeed
  uint16_t peekSegment = 0xFF00;   // defseg
  PortSpace ports;                 // what `out` writes and `inp(` reads
  EmaState ema;                    // the expanded-memory arrays' handle, frame and banks
  StopwatchReference stopwatch;
};

// HostWiring is how the machine meets the host and the rest of the program:
// the memory image, the console, the host files and clock, the dispatch
// tables and hooks, the break flag, and the derived data kept for speed
// (decoded code). None of it is part of a frozen state.
struct HostWiring {
  HostWiring(Memory& memory, Console& console) : mem(memory), con(console) {}

  Memory& mem;
  Console& con;
  DosFiles* files = nullptr;       // the host file layer every file command goes through
  Graphics* graphics = nullptr;    // the graphics screen's state (ext/graphics_state.h)
  Clock* clock = nullptr;          // date, time of day and the tick counter
  ExpandedMemory* ems = nullptr;   // the EMS driver; none: not installed

  const DispatchTables* tables = nullptr;
  Hooks hooks;

  // Armed asynchronously (SIGINT); acted on at the next statement boundary.
  volatile std::sig_atomic_t* breakArmed = nullptr;

  bool quiet = false;              // scripts: no banner, no prompts, no echo
  bool exitOnError = false;        // scripts: the first error message ends the session
  // Everything runs by the plain handlers, never from decoded code (the
  // tests compare both ways; KALMIR_PLAIN=1 in the environment).
  bool plain = false;
  int stepPrompts = 0;             // step prompts waiting below the running code
  // Statements (statement tokens) the loop may still dispatch, and what
  // happens when none are left: a harness bounds a session with them (a
  // program running forever ends as `system` does).
  int64_t statementBudget = INT64_MAX;
  Handler budgetSpent = nullptr;

  // Decoded statements and expressions, by text address.
  CodeCache code;

  // Listings: the last line of the listing in progress (a break sets it to
  // 0, which ends the listing) and the pause between two listed lines (a
  // quarter tick at a terminal, so that a listing scrolls readably; none in
  // batch mode).
  uint16_t listEnd = 0;
  uint32_t listPauseNanos = 0;

  // The host path of a .km file named as the whole command-line tail: the
  // first `run` of exactly this name reads it from the host, whatever its
  // path and length. Cleared when used.
  const char* tailProgram = nullptr;
};

// The state passed to every handler. Both records are bases, so every field
// is spelled I.field.
struct Interp : MachineState, HostWiring {
  Interp(Memory& memory, Console& console)
      : HostWiring(memory, console),
        arith{calc, ValueRef(memory.ds(mm::kResSlot)), prec, memory.para(mm::kConstantsSeg)} {
    text.calc = &calc;
  }
  Interp(const Interp&) = delete;
  Interp& operator=(const Interp&) = delete;

  Arith arith;
  ValueRef res() const { return arith.res; }
};

// Whether a position lies inside the program text (not the direct line).
inline bool InProgramText(const Interp& I, uint16_t p) {
  return p >= mm::kTextStart && p < I.text.end;
}

// The reset of the run state (by `run`, `new`, `revive`, loading and every
// error that is not kept in direct mode): the calculation and operator
// stacks, the for, routine and save stacks are emptied, the continuation is
// cleared, `read` starts again at the program's start, and the error trap is
// cleared unless `keepTrap`.
inline void ResetRunState(Interp& I, bool keepTrap = false) {
  I.cont = Continuation{};
  I.calc.Reset();
  I.opTop = 0;
  I.forDepth = 0;
  I.routineDepth = 0;
  I.saveTop = 0;
  I.readPos = mm::kTextStart;
  I.readInData = false;
  if (!keepTrap) I.errorTrap = 0;
}

}  // namespace kalmir
