// The ten function-key strings F1-F10, the pending string that the keyboard
// reader delivers before real keys, and the labels of the function-key line.
#pragma once

#include <cstdint>
#include <string_view>

namespace kalmir {

class FunctionKeys {
 public:
  static constexpr int kKeys = 10;
  static constexpr int kSlotBytes = 16;     // 15 characters and a 0 byte
  static constexpr int kLabelCells = 6;

  FunctionKeys() { Reset(); }
  // The strings start-up sets.
  void Reset();
  // Key n (1..10): its first 15 characters; an empty string is stored as a
  // single blank. The caller checks n.
  void Set(int n, std::string_view text);
  std::string_view get(int n) const;

  // The label of key n on the key line: the first 6 characters with control
  // codes shown as blanks; "goto *label" and "gosub *label" show the label.
  void Label(int n, uint8_t out[kLabelCells]) const;

  // ---- Pending string ---------------------------------------------------------------
  // Starts delivering key n's string; returns its first character.
  uint8_t Start(int n);
  bool pending() const { return pendingKey_ != 0; }
  uint8_t Next();   // the next character of the pending string

 private:
  uint8_t slots_[kKeys][kSlotBytes];
  int pendingKey_ = 0;    // 1..10, 0 when none
  int pendingPos_ = 0;
};

}  // namespace kalmir
