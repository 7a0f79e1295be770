// The one error type of the interpreter. Every failure, from a mistyped
// command to a division by zero deep inside a multiprecision routine, is
// raised as a BasicError carrying its ErrorCode and handled by the input
// cycle (or routed to the program's error trap). Nothing swallows it.
#pragma once

#include <cstdint>
#include <string_view>

namespace kalmir {

// The 1-based position of a message in the message table.
enum class ErrorCode : uint8_t {
  SyntaxError = 1,
  SystemError,
  Overflow,
  CalcStackFull,
  LoopTooComplicated,
  IllegalLineNumber,
  LineTooLong,
  UndefinedLine,
  VariablesTooMany,
  VariableAreaFull,
  DivisionByZero,
  DiskFull,
  DiskError,
  CannotDo,
  TextAreaFull,
  IllegalArrayIndex,
  UndefinedVariable,
  ArrayAlreadyDefined,
  TypeMismatch,
  NoWhileWend,
  NoRepeatUntil,
  NoForNext,
  NoGosub,
  NoReturn,
  NoFile,
  SeriesNotConverge,
  NoData,
  IllegalNextVariable,
  MustBeIntegerForBackslash,
  FileTypeMismatch,
  AlreadyOpened,
  CannotOpen,
  NotYetOpened,
  MustBeInteger,
  NoProgramToSave,
  IllegalParameter,
  WriteProtected,
  ReadBadData,
  AlreadyExists,
  UndefinedUserRoutine,
  ArraySizeTooSmall,
  StackFull,
  NoDataInStack,
  StackMismatch,
  LackOfReturnValue,
  LabelsTooMany,
  LabelDuplicate,
  IllegalProgram,
  OpenedFileExists,
  CannotMelt,
  NoCorrespondingMark,
  NoCorrespondingLoop,
  DifferentMembers,
  TooLongFileName,
  ShortByAddress,
  FractionalExists,
  WordMustBeBigger,
  LackOfWorkArea,
  BlockNested,
  CannotBeLocal,
  IllegalModulus,
  EmaAreaFull,
  DifferentVideoMode,
};

inline constexpr int kErrorCount = 63;

// The message text exactly as the system prints it.
std::string_view ErrorMessage(ErrorCode code);

// The four errors that leave a stopped program resumable when they occur in
// a direct line.
constexpr bool IsKeptInDirectMode(ErrorCode c) {
  return c == ErrorCode::SyntaxError || c == ErrorCode::DiskFull ||
         c == ErrorCode::DiskError || c == ErrorCode::OpenedFileExists;
}

struct BasicError {
  ErrorCode code;
};

[[noreturn]] void Raise(ErrorCode code);

// Besides errors, control leaves the statement loop in two more ways, also
// as exceptions, so that nested statement loops (user functions inside
// expressions) unwind cleanly:
// back to the input cycle, printing the "OK " prompt first when `prompt`;
struct ToPrompt {
  bool prompt;
};
// and out of the interpreter (`system`, the end of input).
struct LeaveInterpreter {
  int status = 0;
};

}  // namespace kalmir
