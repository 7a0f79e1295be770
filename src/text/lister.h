// The lister: a LineRecord back into canonical source text, which tokenizes
// back to the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/memory.h"

namespace kalmir {

struct ListOptions {
  bool school = false;       // token 0xE7 shown as " mod " instead of "@"
  bool boundNames = false;   // variable references are bound: names come from the VariableTable
};

// The text of the record at `rec` (line number right-aligned in 5 columns,
// indent, items), without CR LF. Jump targets must be unbound; variable
// references may be bound (names are then taken from the VariableTable).
std::string ListRecord(const Memory& mem, uint16_t rec, ListOptions opt = {});
// The same into `out` (replacing its contents, reusing its storage).
void ListRecordInto(const Memory& mem, uint16_t rec, std::string& out, ListOptions opt = {});

// The per-item part alone, for the items from `p` up to a 0x0D (decode().
// One trailing blank is dropped, as at the end of a record.
std::string ListItems(const Memory& mem, const uint8_t* p, ListOptions opt = {});

// One item: appends the text of the item at `p` to `out` and returns the
// position of the next item (`p` itself at a 0x0D). `prev` is the first byte
// of the item before (nullptr for the first): a label after `fn` is shown
// without its asterisk. The blank-before rule looks at the end of `out`; an
// empty `out` needs no blank. Raises "Syntax error" for a byte that starts no
// item.
const uint8_t* ListItem(const Memory& mem, const uint8_t* p, const uint8_t* prev, std::string& out,
                        ListOptions opt = {});

}  // namespace kalmir
