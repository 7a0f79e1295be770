/*
 * Turns a command's string expression into an owned string, or into a file name evaluated from its
 * bytes.
 */
#include "files/name_argument.h"

#include "value/eval.h"
#include "value/strings.h"

namespace kalmir {

std::string NameArgument(Interp& I, ErrorCode notString) {
  EvalExpression(I);
  ValueRef v = TopValue(I);
  if (v.type() != kTypeString) Raise(notString);
  // Copied while the value is still on the stack, before Pop.
  std::string s(reinterpret_cast<const char*>(v.data()), StringByteCount(v));
  I.calc.Pop();
  return s;
}

FileName FileNameArgument(Interp& I, ErrorCode notString) {
  return EvaluateFileName(AsBytes(NameArgument(I, notString)));
}

// The span borrows the string's storage, so s must outlive it unchanged.
std::span<const uint8_t> AsBytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

}  // namespace kalmir
