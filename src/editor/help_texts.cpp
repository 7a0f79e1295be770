/*
 * Builds a map from keyword to entry text out of the generated source on first use and answers
 * later calls from it. The texts are views into that source, not copies, while the map owns its
 * keywords. A query is brought to the table's spelling before it is looked up.
 */
#include "editor/help_texts.h"

#include <map>
#include <string>

namespace kalmir {

namespace {

constexpr std::string_view kEntryMark = "@@";

using HelpTable = std::map<std::string, std::string_view, std::less<>>;

// The entries of kHelpSource by keyword, made once.
const HelpTable& Table() {
  static const HelpTable table = [] {
    HelpTable t;
    std::string_view src = kHelpSource;
    std::vector<std::string> keys;
    size_t textStart = 0;
    // Ends the entry begun at `textStart`, putting its text under each keyword collected. Text
    // ahead of the first mark has no keywords and is dropped; for a repeated keyword emplace keeps
    // the earlier entry.
    auto close = [&](size_t end) {
      std::string_view text = src.substr(textStart, end - textStart);
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
      for (std::string& k : keys) t.emplace(std::move(k), text);
      keys.clear();
    };
    for (size_t pos = 0; pos < src.size();) {
      size_t eol = src.find('\n', pos);
      if (eol == std::string_view::npos) eol = src.size();
      std::string_view line = src.substr(pos, eol - pos);
      if (line.substr(0, kEntryMark.size()) == kEntryMark) {
        close(pos);
        std::string_view rest = line.substr(kEntryMark.size());
        bool any = false;
        for (size_t i = 0; i <= rest.size();) {
          size_t j = rest.find(' ', i);
          if (j == std::string_view::npos) j = rest.size();
          if (j > i) {
            keys.emplace_back(rest.substr(i, j - i));
            any = true;
          }
          i = j + 1;
        }
        if (!any) keys.emplace_back();   // the overview
        textStart = eol + 1;
      }
      pos = eol + 1;
    }
    // No mark follows the last entry, so the end of the source closes it.
    close(src.size());
    return t;
  }();
  return table;
}

}  // namespace

std::optional<std::string_view> FindHelp(std::string_view keyword) {
  std::string key;
  for (char c : keyword) key += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  while (!key.empty() && key.back() == ' ') key.pop_back();
  size_t first = key.find_first_not_of(' ');
  key.erase(0, first == std::string::npos ? key.size() : first);
  if (!key.empty() && key.back() == '(') key.pop_back();
  // Only the blank goes: "print #" has it at 5, which leaves "print#".
  size_t hash = key.find(" #");
  if (hash != std::string::npos) key.erase(hash, 1);
  auto it = Table().find(key);
  if (it == Table().end()) return std::nullopt;
  return it->second;
}

// The views point at the static table's own keys, so they outlive the call.
std::vector<std::string_view> HelpKeywords() {
  std::vector<std::string_view> keys;
  for (const auto& [k, text] : Table()) keys.push_back(k);
  return keys;
}

}  // namespace kalmir
