// The keys of a terminal as the PC keyboard would deliver them. A terminal
// sends a byte for a character or a control key and an escape sequence for
// the cursor, editing and function keys; the decoder turns both into PC
// keys (console_backend.h): characters, control codes, and extended keys
// with their scan codes, so that the key loop and `inkey` see what a PC
// keyboard gives.
//
// Sequences are taken from the terminal's own description (terminfo: the
// key strings that curses' keypad mode uses) and from the common forms of
// xterm, the VT220, rxvt and the Linux console, with xterm's modifier
// parameters (Ctrl-Left is ESC [ 1 ; 5 D). An escape sequence that is not
// a known key is dropped whole: no escape byte ever reaches a typed line.
//
// Keys a PC has and a terminal lacks: F12 is the print-screen key; the
// help code 0x1C is Ctrl-\ as on the PC; ESC followed by a letter or digit
// (Alt held, in most terminals) is the Alt key of the PC; the grey plus is
// only '+'.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/code_page.h"

namespace kalmir {

class KeyDecoder {
 public:
  explicit KeyDecoder(CodePage cp = CodePage::Bytes);

  // Adds the key strings of the terminal TERM names (from terminfo), where
  // the system has a description of it.
  void AddTerminfoKeys();
  // One more sequence for a key (longer sequences and earlier ones win).
  void AddSequence(std::string seq, int key);

  // Decodes `n` bytes; appends the keys to `out`. Bytes of an unfinished
  // sequence (or character) wait for the next call.
  void Feed(const uint8_t* p, size_t n, std::vector<int>& out);
  // The terminal sent nothing more within the escape delay: a lone ESC is
  // the Escape key, an unfinished sequence is dropped.
  void Timeout(std::vector<int>& out);
  // An ESC or part of a sequence is waiting for more bytes.
  bool pending() const { return !pending_.empty(); }

 private:
  // What the start of the pending bytes is.
  enum class Match { Key, Prefix, Unknown, Partial, None };
  Match MatchTable(bool final, size_t& length, int& key) const;
  Match ParseCsi(size_t& length, int& key) const;
  void DecodePending(std::vector<int>& out, bool final);
  void PutByte(uint8_t b, std::vector<int>& out);

  std::vector<std::pair<std::string, int>> table_;
  std::string pending_;
  TypedBytes typed_;
};

}  // namespace kalmir
