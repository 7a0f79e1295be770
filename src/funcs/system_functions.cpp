#include "funcs/system_functions.h"

#include <cstring>
#include <string>

#include "funcs/arguments.h"
#include "funcs/clock_functions.h"
#include "host/dos_files.h"
#include "host/error.h"
#include "value/strings.h"

namespace kalmir {

namespace {

// The country code DOS would report: there is no DOS country setting on the
// host, so it is that of the United States.
inline constexpr uint16_t kCountryCode = 1;
// The system word behind #sys(1) and #sys(2).
inline constexpr uint16_t kSystemWord = 0x0710;

void PushText(Interp& I, const char* s, size_t n) {
  MakeString(PushSlot(I), reinterpret_cast<const uint8_t*>(s), n);
}

}  // namespace

void VersionFunction(Interp& I) { PushText(I, kVersionText, std::strlen(kVersionText)); }

// Scan codes of the cursor keys, as inkey and input$( deliver them.
void UpFunction(Interp& I) { PushSmallInt(I, 72); }
void DownFunction(Interp& I) { PushSmallInt(I, 80); }
void LeftFunction(Interp& I) { PushSmallInt(I, 75); }
void RightFunction(Interp& I) { PushSmallInt(I, 77); }

void SysFunction(Interp& I) {
  WordResult w = LastWordArgument(I);
  ValueRef v = TopValue(I);
  if (!w.ok || w.value > 2) Raise(ErrorCode::IllegalParameter);
  switch (w.value) {
    case 0: return SetSmallInt(v, kCountryCode);
    case 1: return SetSmallInt(v, kSystemWord >> 8);
    default: return SetSmallInt(v, kSystemWord & 0xFF);
  }
}

void PosxFunction(Interp& I) { PushSmallInt(I, uint16_t(I.con.column())); }
void PosyFunction(Interp& I) { PushSmallInt(I, uint16_t(I.con.row())); }

void DirFunction(Interp& I) {
  if (!I.files) Raise(ErrorCode::SystemError);
  std::string s = I.files->drives().CurrentDirectoryText();
  if (s.size() > kMaxStringBytes) Raise(ErrorCode::Overflow);
  PushText(I, s.data(), s.size());
}

void CommandFunction(Interp& I) {
  uint8_t t = I.mem.byte(I.tp++);
  switch (t) {
    case tok::cmd::kDir: return DirFunction(I);
    case tok::cmd::kDate: return DateFunction(I);
    case tok::cmd::kTime: return TimeFunction(I);
    default: Raise(ErrorCode::SyntaxError);
  }
}

}  // namespace kalmir
