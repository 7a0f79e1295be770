#include "files/file_name.h"

#include "host/error.h"

namespace kalmir {

namespace {

bool EndsDirectory(char c) { return c == ':' || c == '\\' || c == '/'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 0x20) : c; }

}  // namespace

std::string_view FileName::directory() const {
  std::string_view v = view();
  for (size_t i = v.size(); i > 0; --i) {
    if (EndsDirectory(v[i - 1])) return v.substr(0, i);
  }
  return {};
}

bool FileName::Append(std::string_view s) {
  if (length + s.size() >= kCapacity) return false;
  for (char c : s) text[length++] = c;
  text[length] = 0;
  return true;
}

FileName EvaluateFileName(std::span<const uint8_t> str) {
  if (str.size() > FileName::kMaxChars) Raise(ErrorCode::TooLongFileName);
  FileName name;
  size_t i = 0;
  while (i < str.size() && str[i] <= 0x20) ++i;  // blanks and control characters
  if (i < str.size() && str[i] == '.') name.text[name.length++] = '*';  // ".km" is "*.km"
  for (; i < str.size() && str[i] != ' ' && str[i] != '"'; ++i) {
    if (str[i] == '.') ++name.dots;
    name.text[name.length++] = char(str[i]);
  }
  name.text[name.length] = 0;

  if (name.dots == 0) {
    if (name.length == 0 || EndsDirectory(name.text[name.length - 1])) {
      if (name.length > FileName::kMaxDirectory) Raise(ErrorCode::TooLongFileName);
      name.outcome = NameOutcome::DirectoryOnly;
      return name;
    }
    name.Append(".");
    name.outcome = NameOutcome::WithoutExtension;
    return name;
  }
  if (name.text[name.length - 1] == '.') name.text[--name.length] = 0;  // one trailing "."
  name.outcome = NameOutcome::WithExtension;
  return name;
}

void CheckProgramExtension(const FileName& name) {
  // The name is zero-terminated, so the extension ends at the first zero byte.
  std::string_view v = name.view();
  v = v.substr(0, v.find('\0'));
  size_t dot = v.find('.');
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : v.substr(dot + 1);
  if (ext.size() != 2 || Lower(ext[0]) != 'k' || Lower(ext[1]) != 'm') {
    Raise(ErrorCode::SyntaxError);
  }
}

void AppendDefaultExtension(FileName& name, std::string_view letters) {
  if (name.outcome != NameOutcome::WithoutExtension) return;
  name.Append(letters);  // always fits: the capacity holds 32 characters, "." and 3 letters
}

FileName EvaluateProgramFileName(std::span<const uint8_t> str) {
  FileName name = EvaluateFileName(str);
  if (name.outcome == NameOutcome::WithExtension) CheckProgramExtension(name);
  AppendDefaultExtension(name, kProgramExtension);
  return name;
}

void AppendKillExtension(FileName& name) {
  if (name.outcome != NameOutcome::WithoutExtension) return;
  if (name.length >= 2 && name.text[name.length - 2] == '+') {
    name.text[name.length - 2] = '.';  // "DATA+." becomes "DATA."
    name.text[--name.length] = 0;
    name.Append(kValueFileExtension);
    return;
  }
  name.Append(kProgramExtension);
}

}  // namespace kalmir
