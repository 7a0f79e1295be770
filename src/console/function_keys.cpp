/*
 * Keeps ten short strings in fixed, zero-filled slots and hands one out a character at a time.
 * Start selects a key and Next walks its slot up to the terminating 0, so a reader asks pending()
 * before each Next. Label reads the same slots to fill a fixed-width label.
 */
#include "console/function_keys.h"

#include <algorithm>
#include <cstring>

namespace kalmir {

namespace {

constexpr std::string_view kDefaults[FunctionKeys::kKeys] = {
    "load \"",
    "dir \"*.km\"\x19\r",
    "auto \x19",
    "list \x19",
    "run\x19\r",
    "save \"",
    "xref ",
    "append \"",
    "edit\x19\r",
    "cont\x19\r",
};

uint8_t LowerAscii(uint8_t c) { return c >= 'A' && c <= 'Z' ? uint8_t(c + 32) : c; }

bool StartsWithWord(const uint8_t* s, std::string_view word) {
  for (size_t i = 0; i < word.size(); ++i)
    if (LowerAscii(s[i]) != uint8_t(word[i])) return false;
  return true;
}

}  // namespace

void FunctionKeys::Reset() {
  for (int n = 1; n <= kKeys; ++n) Set(n, kDefaults[n - 1]);
  pendingKey_ = 0;
}

void FunctionKeys::Set(int n, std::string_view text) {
  uint8_t* slot = slots_[n - 1];
  std::memset(slot, 0, kSlotBytes);
  if (text.empty()) text = " ";
  // The slot's last byte stays 0: a 20-character text is cut to 15.
  size_t len = std::min(text.size(), size_t(kSlotBytes - 1));
  std::memcpy(slot, text.data(), len);
  // Stops a delivery in progress, as pendingPos_ would otherwise point into the new text.
  if (pendingKey_ == n) pendingKey_ = 0;
}

std::string_view FunctionKeys::get(int n) const {
  const uint8_t* slot = slots_[n - 1];
  return {reinterpret_cast<const char*>(slot), strnlen(reinterpret_cast<const char*>(slot), kSlotBytes)};
}

void FunctionKeys::Label(int n, uint8_t out[kLabelCells]) const {
  const uint8_t* s = slots_[n - 1];
  int from = 0;
  for (std::string_view word : {std::string_view("goto *"), std::string_view("gosub *")}) {
    // For "goto *menu" from is 6, and the label is "menu" and two blanks.
    if (StartsWithWord(s, word)) from = int(word.size());
  }
  for (int i = 0; i < kLabelCells; ++i) {
    int k = from + i;
    uint8_t c = k < kSlotBytes ? s[k] : 0;   // the slot is 0 after the string
    out[i] = c < 0x20 ? ' ' : c;
  }
}

uint8_t FunctionKeys::Start(int n) {
  pendingKey_ = n;
  pendingPos_ = 0;
  return Next();
}

uint8_t FunctionKeys::Next() {
  if (pendingKey_ == 0) return 0;
  const uint8_t* s = slots_[pendingKey_ - 1];
  uint8_t c = s[pendingPos_++];
  // Looks one byte ahead so that pending() turns false with the last character, not a call later.
  if (pendingPos_ >= kSlotBytes || s[pendingPos_] == 0) pendingKey_ = 0;
  return c;
}

}  // namespace kalmir
