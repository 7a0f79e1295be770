#include "value/using_format.h"

#include <cstring>

namespace kalmir {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Step 1, the width rule, on the part before the ".". Returns false when the
// part did not fit and the overflow marks were written (the whole result).
bool ApplyWidth(const char* text, size_t intLen, const UsingFormat& f, char* out, size_t& n) {
  n = 0;
  if (!f.hasWidth) {
    std::memcpy(out, text, intLen);
    n = intLen;
    return true;
  }
  const size_t m = f.width < 2 ? 2 : f.width;   // m = 1 counts as 2; 0 is taken as 1
  if (intLen > m) {
    if (intLen > 0 && !IsDigit(text[0])) out[n++] = text[0];
    out[n++] = '?';
    std::memset(out + n, '-', m - 2);
    n += m - 2;
    if (f.hasFraction) {
      out[n++] = '.';
      std::memset(out + n, '-', f.fraction);
      n += f.fraction;
    }
    return false;
  }
  std::memset(out, ' ', m - intLen);
  std::memcpy(out + (m - intLen), text, intLen);
  n = m;
  return true;
}

}  // namespace

size_t FormatUsing(const char* text, size_t n, const UsingFormat& f, char* out) {
  const char* dot = static_cast<const char*>(std::memchr(text, '.', n));
  const size_t intLen = dot ? size_t(dot - text) : n;
  const char* frac = dot ? dot + 1 : text + n;   // empty without a "."
  size_t fracLen = dot ? n - intLen - 1 : 0;

  size_t len;
  if (!ApplyWidth(text, intLen, f, out, len)) return len;

  if (!f.hasFraction) {
    if (!dot) return len;
    while (fracLen > 1 && frac[fracLen - 1] == '0') --fracLen;
    out[len++] = '.';
    std::memcpy(out + len, frac, fracLen);
    return len + fracLen;
  }

  const size_t want = f.fraction;
  out[len++] = '.';
  const size_t keep = fracLen < want ? fracLen : want;
  std::memcpy(out + len, frac, keep);
  std::memset(out + len + keep, '0', want - keep);
  len += want;
  if (fracLen <= want || frac[want] < '5') return len;

  // Half up: carry leftward from the last digit kept.
  for (size_t i = len; i-- > 0;) {
    char c = out[i];
    if (c == '.') continue;
    if (IsDigit(c) && c != '9') {
      ++out[i];
      return len;
    }
    if (c == '9') {
      out[i] = '0';
      if (i > 0) continue;
    } else if (c == ' ') {
      out[i] = '1';
      return len;
    }
    // The carry passed the first digit: a "1" goes in front of it (after a
    // sign other than a blank) and the width rule is applied again.
    size_t first = IsDigit(c) ? 0 : i + 1;
    char redo[kUsingTextCapacity];
    size_t r = 0;
    if (first > 0) redo[r++] = out[first - 1];
    redo[r++] = '1';
    std::memcpy(redo + r, out + first, len - first);
    r += len - first;
    UsingFormat again = f;
    return FormatUsing(redo, r, again, out);
  }
  return len;
}

}  // namespace kalmir
