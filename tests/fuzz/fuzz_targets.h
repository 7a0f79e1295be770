// The entry points of the fuzz targets, shared by the libFuzzer binaries and
// the replay of the seed corpora and regression inputs in the test suite.
//
// Each takes one input and returns when the interpreter has handled it:
// accepted it, or refused it with one of its own error messages. A fault
// ends the process: a sanitizer report, an exception that nothing catches,
// or a failed check (a message on standard error, then abort).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kalmir::fuzz {

// The input is one source line. It is tokenized as a typed line (into the
// scratch record) and as items only (into buffers of several capacities);
// every record must fit its buffer, end in 0x0D and be walked item by item
// by the skip rule to that 0x0D; the record is then listed.
void TokenizerTarget(std::span<const uint8_t> data);

// The input is typed at the keyboard of a whole session.
void SessionTarget(std::span<const uint8_t> data);

// The input is a program file F.KM, read by load, append and run after a
// save and asave round trip. Before that the image form's round trip is
// checked in memory: a program placed from the file, saved as an image and
// placed again saves to the same bytes.
void ProgramFileTarget(std::span<const uint8_t> data);

// Each line of the input is typed as the answer to an `input` or
// `strinput` statement, and the values read are printed; then the same
// statements read the lines from the input as a file, after `input =`.
void InputAnswerTarget(std::span<const uint8_t> data);

// The input is typed at a whole session twice, by the plain handlers and
// from decoded code, on clocks that read alike and with the same statement
// budget (which varies with the input): the screens must be the same byte
// for byte, and so must the way each session ended.
void PathsTarget(std::span<const uint8_t> data);

struct Target {
  std::string_view name;   // the folder of its corpus and regression inputs
  void (*run)(std::span<const uint8_t>);
};
std::span<const Target> Targets();

}  // namespace kalmir::fuzz
