// The two on-disk forms of a program and how a file's contents become
// program text again.
//
// Tokenized form: a byte copy of the program text from its first record
// through the terminating zero word, every link written as the file offset
// of the next record (so the first record is at offset 0 and the last link
// is the offset of the zero word). No header. The last byte is always 0x00,
// which is how a reader tells it from text.
//
// Text form: each record as `list` shows it, followed by CR LF; no
// end-of-file byte.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/error.h"
#include "host/memory.h"
#include "text/lister.h"
#include "text/text_state.h"

namespace kalmir {

// The tokenized image of the program. The text must be unbound (variables
// and jump targets); the link caches are written as 0, so a program always
// saves to the same bytes.
std::vector<uint8_t> ProgramImage(const Memory& mem);

// The text form: each record's listing and CR LF.
std::string ProgramText(const Memory& mem, ListOptions opt);

enum class PlaceStatus : uint8_t {
  Done,            // every line placed
  IllegalProgram,  // line numbers not rising, a line without number, or a broken image
  LineError,       // a text line the tokenizer refused (`error`); the lines after it are read
  TextAreaFull,    // the program would pass the end of the text area
};

struct PlaceResult {
  PlaceStatus status = PlaceStatus::Done;
  ErrorCode error = ErrorCode::SyntaxError;  // the tokenizer's error for LineError
  // End of text after the lines that were placed: their terminating zero
  // word + 1. A zero word is always written there, whatever the status
  // (for an image that does not fit, nothing else is written).
  uint16_t end = 0;
};

// Places a program file's contents at data offset `at` (the start of the
// text area, or the terminating zero word of the program to append to) and
// writes a terminating zero word after them. The last byte tells the form:
// 0x00 a tokenized image, whose links are made absolute (a link chain that
// does not lead forward inside the image ends the program before the bad
// record: IllegalProgram); anything else text, tokenized line by line as
// typed lines are. Text lines must carry rising numbers from 1; a number
// alone is skipped; a line the tokenizer refuses is left out. Records that
// have been placed stay placed whatever the status.
PlaceResult PlaceProgram(Memory& mem, uint16_t at, std::span<const uint8_t> data);

}  // namespace kalmir
