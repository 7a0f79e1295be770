// The state of output and input redirection: the files that `print =`,
// `lprint =` and `input =` opened, their names (kept so that a frozen state
// can reopen them) and the read position of the input file. Plain data, held
// in the interpreter's state record; files/redirection.h works on it.
#pragma once

#include <array>
#include <cstdint>

namespace kalmir {

// The handle of a file that a melted state names as open: the file is yet
// to be opened again by its kept name (files/freeze_commands.h).
inline constexpr uint8_t kFrozenHandle = 0xFF;

// One output redirection file. Characters written during a statement wait
// in `buffer` and go out at the end of the outermost print statement (or
// when the buffer fills), so the file sees whole statements at a time.
struct RedirectOutput {
  static constexpr uint16_t kBufferBytes = 512;
  uint8_t handle = 0;                 // DOS handle, 0: no file
  std::array<char, 40> name{};        // the file name as given, zero-terminated
  uint16_t used = 0;                  // bytes waiting in `buffer`
  uint16_t column = 0;                // of the text written (for `tab(`): CR sets 0
  std::array<uint8_t, kBufferBytes> buffer{};
};

struct RedirectionState {
  RedirectOutput print;               // device bit kDevPrintFile
  RedirectOutput lprint;              // device bit kDevLprintFile
  uint8_t inputHandle = 0;            // 0: `input` reads the keyboard
  uint32_t inputPos = 0;              // bytes of the input file consumed
  std::array<char, 40> inputName{};
  int scopeDepth = 0;                 // print statements running, nested by user functions
};

}  // namespace kalmir
