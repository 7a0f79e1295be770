#include "funcs/environment_function.h"

#include <cstring>

#include "funcs/arguments.h"
#include "funcs/string_builder.h"
#include "text/chars.h"

extern char** environ;

namespace kalmir {

namespace {

// The whole block: every entry NAME=value with its zero byte, then the
// zero byte that ends the block. A host environment is often longer than a
// string can be; the block then holds the entries that fit whole, in order,
// and still ends as a block does.
void EnvironmentBlock(StringBuilder& out) {
  for (char** e = environ; e && *e; ++e) {
    size_t n = std::strlen(*e) + 1;
    if (!out.Fits(n + 1)) break;
    out.Append(reinterpret_cast<const uint8_t*>(*e), n);
  }
  out.PutByte(0);
}

}  // namespace

void GetenvFunction(Interp& I) {
  EvalLastArgument(I);
  ValueRef v = TopValue(I);
  if (v.type() != kTypeString) Raise(ErrorCode::IllegalParameter);
  size_t n = StringByteCount(v);
  StringBuilder out;
  if (n == 0) {
    EnvironmentBlock(out);
    return out.StoreIn(v);
  }
  // The name in upper case, ended by "=" (which may stand only last).
  char key[kMaxStringBytes + 1];
  for (size_t k = 0; k < n; ++k) {
    uint8_t c = v.data()[k];
    if (c == '=' && k + 1 != n) Raise(ErrorCode::IllegalParameter);
    key[k] = char(chars::ToUpper(c));
  }
  if (key[n - 1] != '=') key[n++] = '=';
  for (char** e = environ; e && *e; ++e) {
    if (std::strncmp(*e, key, n) != 0) continue;
    const char* value = *e + n;
    out.Write(value, std::strlen(value));
    return out.StoreIn(v);
  }
  SetZero(v);
}

}  // namespace kalmir
