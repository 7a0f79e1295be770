/*
 * Builds cross-reference lists of variables, line numbers and labels from the tokenized program
 * text, and formats names and line numbers for printing. The searches walk the items with
 * ForEachItem, whose callback gets the record and item positions, and gather results in vectors
 * without changing the text. Names and line numbers are read straight from the items, so variables
 * must be unbound and line references still in their 0xF1 form.
 */
#include "text/xref.h"

#include <algorithm>
#include <cstdio>

#include "text/chars.h"
#include "text/item_walk.h"

namespace kalmir {

namespace {

// Copies the class byte and the name as stored, padding included. Binding would have put a table
// index over the first two name bytes.
VariableName NameAt(const Memory& mem, uint16_t pos) {
  const uint8_t* p = mem.ds(pos);
  return {p[0], std::string(reinterpret_cast<const char*>(p + 2), p[1])};
}

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// The order of the variable list: class, then name length, then name.
int Compare(const VariableName& a, const VariableName& b) {
  if (a.cls != b.cls) return a.cls < b.cls ? -1 : 1;
  // Length decides before spelling, so Zz sorts before Abc. It also leaves only equal lengths for
  // CompareNames, which gets a single count for both names.
  if (a.name.size() != b.name.size()) return a.name.size() < b.name.size() ? -1 : 1;
  return chars::CompareNames(Bytes(a.name), Bytes(b.name), unsigned(a.name.size()));
}

// Whether the variable reference at pos names v.
bool IsReferenceTo(const Memory& mem, uint16_t pos, const VariableName& v) {
  const uint8_t* p = mem.ds(pos);
  return p[0] == v.cls && p[1] == v.name.size() &&
         chars::CompareNames(p + 2, Bytes(v.name), p[1]) == 0;
}

bool IsLabelItem(uint8_t b) { return b == tok::kLabel || b == tok::kLabelBound; }

}  // namespace

std::vector<VariableName> CollectVariables(const Memory& mem, uint16_t first, uint16_t last) {
  std::vector<VariableName> list;
  ForEachItem(mem, FindLine(mem, first).pos, [&](uint16_t rec, uint16_t pos) {
    if (!tok::isVariable(mem.byte(pos)) || LineRecordView::Number(mem, rec) > last) return;
    VariableName v = NameAt(mem, pos);
    auto at = std::lower_bound(list.begin(), list.end(), v, [](const auto& a, const auto& b) {
      return Compare(a, b) < 0;
    });
    // The list stays sorted, so a name that compares equal to the one at the insertion point is a
    // duplicate and is dropped.
    if (at == list.end() || Compare(*at, v) != 0) list.insert(at, std::move(v));
  });
  return list;
}

// A line is listed once per reference, so it repeats when it uses the variable twice.
std::vector<uint16_t> VariableOccurrences(const Memory& mem, const VariableName& v) {
  std::vector<uint16_t> lines;
  ForEachItem(mem, mm::kTextStart, [&](uint16_t rec, uint16_t pos) {
    if (tok::isVariable(mem.byte(pos)) && IsReferenceTo(mem, pos, v))
      lines.push_back(LineRecordView::Number(mem, rec));
  });
  return lines;
}

std::vector<LineReference> LineReferences(const Memory& mem) {
  std::vector<LineReference> refs;
  ForEachItem(mem, mm::kTextStart, [&](uint16_t rec, uint16_t pos) {
    if (!IsLineReferenceToken(mem.byte(pos))) return;
    uint16_t ref = ItemAfter(mem, pos);
    if (mem.byte(ref) == tok::kNumWord)
      refs.push_back({mem.word(uint16_t(ref + 1)), LineRecordView::Number(mem, rec)});
  });
  // Stable, so references to the same target keep their text order.
  std::stable_sort(refs.begin(), refs.end(), [](const LineReference& a, const LineReference& b) {
    return a.target < b.target;
  });
  return refs;
}

std::vector<uint16_t> LabelReferencesTo(const Memory& mem, uint16_t labelItem) {
  const uint8_t length = mem.byte(uint16_t(labelItem + 1));
  const uint8_t* name = mem.ds(uint16_t(labelItem + 2));
  std::vector<uint16_t> lines;
  ForEachItem(mem, mm::kTextStart, [&](uint16_t rec, uint16_t pos) {
    // The line's own label definition is an item of the same kind but not a reference.
    if (!IsLabelItem(mem.byte(pos)) || pos == DefinedLabel(mem, rec, true)) return;
    if (mem.byte(uint16_t(pos + 1)) == length &&
        chars::CompareNames(mem.ds(uint16_t(pos + 2)), name, length) == 0)
      lines.push_back(LineRecordView::Number(mem, rec));
  });
  return lines;
}

// For example, class 0x82 with the stored name X and 0x00 gives X%() and a trailing blank.
std::string PrintedVariable(const VariableName& v) {
  std::string s(v.name.c_str());   // up to a 0x00 padding byte
  switch (v.cls) {
    case tok::kVarShort: s += "%"; break;
    case tok::kVarShortArray: s += "%()"; break;
    case tok::kVarLongArray: s += "()"; break;
    case tok::kVarXLong: s += "#"; break;
    case tok::kVarXLongArray: s += "#()"; break;
    default: break;
  }
  return s + " ";
}

std::string LineNumber5(uint16_t line) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%5u", unsigned(line));
  return buf;
}

std::string ReferencingPlace(uint16_t line) { return " " + LineNumber5(line) + " ,"; }

}  // namespace kalmir
