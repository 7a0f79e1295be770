#include "arith/decimal.h"

#include <vector>

namespace kalmir {

// Repeated short division by 10000 from the top word, four digits at a time.
size_t IntegerToDecimal(const uint8_t* words, size_t n, char* out) {
  std::vector<uint16_t> w(n);
  for (size_t i = 0; i < n; ++i) w[i] = uint16_t(words[2 * i] | (words[2 * i + 1] << 8));
  while (n > 0 && w[n - 1] == 0) --n;
  if (n == 0) { out[0] = '0'; return 1; }
  std::vector<char> rev;
  while (n > 0) {
    uint32_t r = 0;
    for (size_t i = n; i-- > 0;) {
      uint32_t cur = (r << 16) | w[i];
      w[i] = uint16_t(cur / 10000);
      r = cur % 10000;
    }
    while (n > 0 && w[n - 1] == 0) --n;
    for (int k = 0; k < 4; ++k) { rev.push_back(char('0' + r % 10)); r /= 10; }
  }
  while (rev.size() > 1 && rev.back() == '0') rev.pop_back();
  size_t len = rev.size();
  for (size_t i = 0; i < len; ++i) out[i] = rev[len - 1 - i];
  return len;
}

}  // namespace kalmir
