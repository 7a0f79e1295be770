/*
 * Maps token bytes to the handlers that run them and connects an interpreter to the result.
 * MakeTables first gives each slot a handler that raises a syntax error, then writes the real
 * handlers over it. A one-byte statement token is found in the statement table directly; behind
 * kFuncPrefix or kExtPrefix, the handler found there reads a second byte and looks that up in the
 * command or extended table. That second lookup goes through I.tables, so InstallHooks must have
 * run before any statement is executed.
 */
#include "core/dispatch_tables.h"

#include "core/run_state.h"
#include "core/statement_loop.h"
#include "core/trace.h"
#include "editor/edit_commands.h"
#include "editor/help_window.h"
#include "exec/blocks.h"
#include "exec/conditionals.h"
#include "exec/console_statements.h"
#include "exec/control_flow.h"
#include "exec/data.h"
#include "exec/jumps.h"
#include "exec/loops.h"
#include "exec/routines.h"
#include "exec/var_statements.h"
#include "ext/ema_arrays.h"
#include "ext/graphics_handlers.h"
#include "ext/graphics_mode.h"
#include "ext/machine_statements.h"
#include "ext/mode_statements.h"
#include "files/data_files.h"
#include "files/direct_files.h"
#include "files/directory_listing.h"
#include "files/disk_commands.h"
#include "files/freeze_commands.h"
#include "files/list_command.h"
#include "files/program_files.h"
#include "files/text_commands.h"
#include "funcs/function_table.h"
#include "funcs/packed_functions.h"
#include "funcs/poly_functions.h"
#include "funcs/string_functions.h"
#include "funcs/system_functions.h"
#include "host/error.h"
#include "text/tokens.h"
#include "value/input.h"
#include "value/precision_statements.h"
#include "value/print.h"
#include "value/variables.h"

namespace kalmir {

namespace {

// Every handler is entered with the TextPointer just after its token.
void NotBuilt(Interp& I) { Raise(ErrorCode::SyntaxError); }
// Leaves the TextPointer just after the token, so execution goes on with whatever follows. Unlike
// NopStatement it does not check the keyboard.
void NoOperation(Interp& I) {}

// Runs what follows kFuncPrefix at the start of a statement. The second byte is consumed before it
// is tested, so the chosen handler finds the TextPointer just after its token, like a handler
// reached in one step.
void CommandOrAssignment(Interp& I) {
  uint8_t t = I.mem.byte(I.tp++);
  // The range test also guards the index: 0x80 gives slot 0 and 0xAF slot 47. Function codes start
  // at 0xB0 behind the same prefix, so a byte above this range can only be a function, and the
  // tests below pick out those that may be assigned to.
  if (t >= 0x80 && t <= 0xAF) return I.tables->command[t - 0x80](I);
  if (t == tok::fn::kMid) return MidAssignment(I);
  if (t == tok::fn::kMember) return MemberAssignment(I);
  if (t == tok::fn::kCoeff) return CoeffAssignment(I);
  if (t == tok::fn::kEma) return EmaAssignment(I);
  // Three tokens share one handler. The TextPointer is already past the token, so t is passed on
  // to tell them apart.
  if (t == tok::fn::kFile1 || t == tok::fn::kFile2 || t == tok::fn::kFile3)
    return DirectFileAssignment(I, t);
  // A function that cannot be an assignment's destination ends here when it begins a statement.
  Raise(ErrorCode::SyntaxError);
}

void ExtendedStatement(Interp& I) {
  uint8_t t = I.mem.byte(I.tp++);
  // The last slot is 0x96 - 0x80 = 22; a byte of 0x97 falls through to the syntax error instead of
  // indexing further.
  if (t >= 0x80 && t <= 0x96) return I.tables->extStatement[t - 0x80](I);
  Raise(ErrorCode::SyntaxError);
}

void NopStatement(Interp& I) { KeyboardCheck(I); }

// Order matters here: the default fill must come first, and where two assignments name the same
// slot the later one stands. InstallFunctionHandlers and InstallGraphicsHandlers write into this
// same table and follow that rule too.
DispatchTables MakeTables() {
  DispatchTables t;
  // With these loops no slot is left without a handler, so a token that nothing below claims
  // raises a syntax error when dispatched rather than calling through an unset entry.
  for (auto& h : t.statement) h = NotBuilt;
  for (auto& h : t.command) h = NotBuilt;
  for (auto& h : t.extStatement) h = NotBuilt;
  for (auto& h : t.function) h = NotBuilt;
  for (auto& h : t.extFunction) h = NotBuilt;

  // S and C write into t by reference and do not check the token, which must be at least 0x80 and
  // within its table. C takes the byte after kFuncPrefix, not the prefix itself.
  auto S = [&t](uint8_t token, Handler h) { t.statement[token - 0x80] = h; };
  auto C = [&t](uint8_t token, Handler h) { t.command[token - 0x80] = h; };

  // ---- The statement loop and the run commands (core) ----
  S(tok::kFuncPrefix, CommandOrAssignment);
  S(tok::kExtPrefix, ExtendedStatement);
  S(tok::kStop, StopStatement);
  S(tok::kEnd, EndStatement);
  S(tok::kNop, NopStatement);
  S(tok::kColon, NoOperation);
  C(tok::cmd::kRun, RunCommand);
  C(tok::cmd::kCont, ContCommand);
  C(tok::cmd::kSystem, SystemCommand);
  C(tok::cmd::kNew, NewCommand);
  C(tok::cmd::kRevive, ReviveCommand);
  C(tok::cmd::kTron, TronCommand);
  C(tok::cmd::kTroff, TroffCommand);
  C(tok::cmd::kFree, FreeCommand);

  // ---- Variables and arrays (value/variables.h) ----
  for (uint8_t c = tok::kVarShort; c <= tok::kVarXLongArray; ++c) S(c, AssignmentHandler);
  S(tok::kDim, DimStatement);
  S(tok::kErase, EraseStatement);
  S(tok::kInc, IncStatement);
  S(tok::kDec, DecStatement);
  S(tok::kClr, ClrStatement);
  S(tok::kNeg, NegStatement);
  S(tok::kSwap, SwapStatement);
  S(tok::kReduce, ReduceStatement);
  S(tok::kBlock, BlockStatement);

  // ---- Control flow (exec/loops.h, exec/conditionals.h, exec/control_flow.h) ----
  S(tok::kFor, ForStatement);
  S(tok::kNext, NextStatement);
  S(tok::kCancel, CancelStatement);
  S(tok::kWhile, WhileStatement);
  S(tok::kWend, WendStatement);
  S(tok::kRepeat, RepeatStatement);
  S(tok::kUntil, UntilStatement);
  S(tok::kLoop, LoopStatement);
  S(tok::kEndloop, EndloopStatement);
  S(tok::kIf, IfStatement);
  // kElseifIf runs the handler of `if`, and kElseif below runs that of `else`, so a change to
  // either handler affects both of its tokens.
  S(tok::kElseifIf, IfStatement);
  S(tok::kThen, ThenStatement);
  S(tok::kElse, ElseStatement);
  S(tok::kElseif, ElseStatement);
  S(tok::kEndif, NoOperation);
  S(tok::kJump, JumpStatement);
  S(tok::kMark, NoOperation);
  S(tok::kRem, RemStatement);
  S(tok::kData, DataStatement);
  S(tok::kEval, EvalStatement);
  S(tok::kEvalEnd, EvalEndStatement);

  // ---- Routines, labels, data (exec/jumps.h, exec/routines.h, exec/data.h) ----
  S(tok::kGoto, GotoStatement);
  S(tok::kGosub, GosubStatement);
  S(tok::kReturn, ReturnStatement);
  S(tok::kLocal, LocalStatement);
  S(tok::kCall, CallStatement);
  S(tok::kRead, ReadStatement);
  S(tok::kRestore, RestoreStatement);
  // Extended tokens are indexed by their second byte, and ExtendedStatement reaches a slot only
  // for tokens up to 0x96.
  t.extStatement[tok::ext::kDef - 0x80] = DefStatement;

  // ---- Printing and reading values (value/print.h, value/input.h) ----
  S(tok::kPrint, PrintStatement);
  S(tok::kLprint, LprintStatement);
  S(tok::kInput, InputStatement);
  S(tok::kStrinput, StrinputStatement);

  // ---- Precision (arith settings statements) ----
  S(tok::kWord, WordStatement);
  S(tok::kPoint, PointStatement);

  // ---- Functions (funcs/) ----
  InstallFunctionHandlers(t);

  // ---- Listing and program files (text/, files/) ----
  C(tok::cmd::kList, ListCommand);
  C(tok::cmd::kLlist, LlistCommand);
  C(tok::cmd::kSave, SaveCommand);
  C(tok::cmd::kLoad, LoadCommand);
  C(tok::cmd::kAsave, AsaveCommand);
  C(tok::cmd::kAppend, AppendCommand);
  C(tok::cmd::kBload, BloadCommand);
  C(tok::cmd::kDelete, DeleteCommand);
  C(tok::cmd::kRenum, RenumCommand);
  C(tok::cmd::kVchg, VchgCommand);
  C(tok::cmd::kVlist, VlistCommand);
  C(tok::cmd::kLvlist, LvlistCommand);
  C(tok::cmd::kVxref, VxrefCommand);
  C(tok::cmd::kLvxref, LvxrefCommand);
  C(tok::cmd::kXref, XrefCommand);
  C(tok::cmd::kLxref, LxrefCommand);
  C(tok::cmd::kFreeze, FreezeCommand);
  C(tok::cmd::kMelt, MeltCommand);

  // ---- The screen editor (editor/edit_commands.h) ----
  C(tok::cmd::kEdit, EditCommand);
  C(tok::cmd::kAuto, AutoCommand);

  // ---- The text screen and the keyboard (exec/console_statements.h) ----
  S(tok::kColor, ColorStatement);
  S(tok::kLocate, LocateStatement);
  S(tok::kLlocate, LlocateStatement);
  C(tok::cmd::kCls, ClsCommand);
  C(tok::cmd::kWidth, WidthCommand);
  C(tok::cmd::kConsole, ConsoleCommand);
  C(tok::cmd::kBeep, BeepCommand);
  t.extStatement[tok::ext::kPause - 0x80] = PauseStatement;
  t.extStatement[tok::ext::kKey - 0x80] = KeyStatement;

  // ---- Data files and redirection (files/) ----
  C(tok::cmd::kOpen, OpenCommand);
  C(tok::cmd::kClose, CloseCommand);

  // ---- Directory and DOS commands (files/) ----
  C(tok::cmd::kDir, FilesCommand);
  C(tok::cmd::kLdir, LfilesCommand);
  C(tok::cmd::kKill, KillCommand);
  C(tok::cmd::kSet, SetCommand);
  t.extStatement[tok::ext::kRename - 0x80] = RenameStatement;
  t.extStatement[tok::ext::kDoscmd - 0x80] = DoscmdStatement;
  t.extStatement[tok::ext::kHelp - 0x80] = HelpStatement;

  // ---- Extended statements (ext/) ----
  InstallGraphicsHandlers(t);
  t.extStatement[tok::ext::kDefseg - 0x80] = DefsegStatement;
  t.extStatement[tok::ext::kPoke - 0x80] = PokeStatement;
  t.extStatement[tok::ext::kPokew - 0x80] = PokewStatement;
  t.extStatement[tok::ext::kPokes - 0x80] = PokesStatement;
  t.extStatement[tok::ext::kOut - 0x80] = OutStatement;
  t.extStatement[tok::ext::kOn - 0x80] = OnStatement;
  t.extStatement[tok::ext::kError - 0x80] = KeywordOnlyStatement;
  t.extStatement[tok::ext::kCreate - 0x80] = KeywordOnlyStatement;
  t.extStatement[tok::ext::kSchool - 0x80] = SchoolStatement;
  // key and pause: the text screen above; modulus: funcs/function_table.cpp;
  // gsave to roll: ext/graphics_handlers.cpp.
  // not implemented yet: rename, help, doscmd (directory commands)

  // ---- Expanded-memory arrays (ext/ema_arrays.h) ----
  C(tok::cmd::kUseema, UseemaCommand);
  C(tok::cmd::kEmaword, EmawordCommand);
  // Function slots count from 0xB0, not 0x80. This follows InstallFunctionHandlers, so it replaces
  // whatever that put in the slot; the same token at the start of a statement goes to
  // EmaAssignment instead.
  t.function[tok::fn::kEma - 0xB0] = EmaFunction;

  return t;
}

}  // namespace

// The tables are built on the first call and live until the program exits, so a pointer to them
// stays valid. Every interpreter shares them, which is why they are const.
const DispatchTables& BuiltinTables() {
  static const DispatchTables tables = MakeTables();
  return tables;
}

// Calling this again stores the same values.
void InstallHooks(Interp& I) {
  I.tables = &BuiltinTables();
  I.hooks.userFunction = UserFunctionCall;
  I.hooks.commandFunction = CommandFunction;
  // The input cycle calls RunStatements and LineStart directly, so code that goes through these
  // two hooks runs the same functions as a typed line.
  I.hooks.runStatements = RunStatements;
  I.hooks.lineStart = LineStart;
  I.hooks.breakAt = BreakAt;
  // Ending through the hook runs the handler of the `end` statement, so both ways of ending stay
  // alike.
  I.hooks.endProgram = EndStatement;
  I.hooks.dimEma = DimEmaItem;
  I.hooks.leaveGraphics = LeaveGraphics;
}

}  // namespace kalmir
