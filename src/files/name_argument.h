// The name argument of a file command: the string an expression gives.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "files/file_name.h"
#include "host/error.h"
#include "value/interp.h"

namespace kalmir {

// Evaluates the expression at the TextPointer; a value that is no string
// raises `notString`.
std::string NameArgument(Interp& I, ErrorCode notString = ErrorCode::IllegalParameter);
// The same through the file-name rules.
FileName FileNameArgument(Interp& I, ErrorCode notString = ErrorCode::IllegalParameter);

// The bytes of a string.
std::span<const uint8_t> AsBytes(const std::string& s);

}  // namespace kalmir
