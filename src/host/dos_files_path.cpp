#include "host/dos_files_path.h"

namespace kalmir {

bool SameDosName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (DosUpper(a[i]) != DosUpper(b[i])) return false;
  }
  return true;
}

std::string_view AsciizPrefix(std::string_view s) {
  size_t zero = s.find('\0');
  return zero == std::string_view::npos ? s : s.substr(0, zero);
}

DosPath SplitDosPath(std::string_view path) {
  DosPath p;
  if (path.size() >= 2 && path[1] == ':') {
    char d = DosUpper(path[0]);
    if (d >= 'A' && d <= 'Z') {
      p.drive = d;
      path.remove_prefix(2);
    }
  }
  p.absolute = !path.empty() && IsDosSeparator(path[0]);
  p.rest = path;
  return p;
}

namespace {

// A ":" is the drive separator and never part of a name: "dd:x", "1:x" or
// "a:b:x" name no drive and so no file (the host would take them as names).
bool HasColon(std::string_view part) { return part.find(':') != std::string_view::npos; }

// Applies one directory component; false for a component that cannot exist.
bool ApplyComponent(std::string_view part, std::vector<std::string>& dirs) {
  if (part.empty() || part == ".") return true;
  if (part == "..") {
    if (!dirs.empty()) dirs.pop_back();  // clamped at the root
    return true;
  }
  if (HasDosWildcards(part) || HasColon(part)) return false;
  dirs.emplace_back(part);
  return true;
}

}  // namespace

bool NormaliseDosPath(std::string_view rest, std::vector<std::string>& dirs, std::string& leaf) {
  leaf.clear();
  size_t start = 0;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (!IsDosSeparator(rest[i])) continue;
    if (!ApplyComponent(rest.substr(start, i - start), dirs)) return false;
    start = i + 1;
  }
  std::string_view last = rest.substr(start);
  if (last == "." || last == "..") return ApplyComponent(last, dirs);
  if (HasColon(last)) return false;
  leaf.assign(last);
  return true;
}

namespace {

struct Fields {
  std::string_view base, ext;
};

Fields SplitAtLastDot(std::string_view s) {
  if (s == "." || s == "..") return {s, {}};
  size_t dot = s.rfind('.');
  if (dot == std::string_view::npos) return {s, {}};
  return {s.substr(0, dot), s.substr(dot + 1)};
}

bool MatchField(std::string_view pat, std::string_view name) {
  for (size_t i = 0; i < pat.size(); ++i) {
    char p = pat[i];
    if (p == '*') return true;
    if (p == '?') continue;  // one character, or nothing past the name's end
    if (i >= name.size() || DosUpper(p) != DosUpper(name[i])) return false;
  }
  return name.size() <= pat.size();
}

}  // namespace

bool MatchesDosPattern(std::string_view pattern, std::string_view name) {
  Fields p = SplitAtLastDot(pattern), n = SplitAtLastDot(name);
  return MatchField(p.base, n.base) && MatchField(p.ext, n.ext);
}

}  // namespace kalmir
