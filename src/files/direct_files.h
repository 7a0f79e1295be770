// Direct files: `file1`, `file2` and `file3`, arrays of fixed-size value
// slots on disk with one or two indices, read as `file1(i[, j])` in an
// expression and written by `file1(i[, j]) = x`.
//
// The file starts with a 16-byte header: "DR", the last element number L
// (32 bits), the element size S in bytes, the POINT at creation, the
// second index's bound m (32 bits), zero. Element k holds one value image
// at 16 + k*S. A new file is made full size at once, so elements never
// written read as zero.
#pragma once

#include <cstdint>

#include "files/file_name.h"
#include "value/interp.h"

namespace kalmir {

// `open` ... `as`, entered on the file1/file2/file3 token: a new file with
// "(n[, m])" [`word` w] (`replace` for the `for create` form), else an
// existing one.
void OpenDirectFile(Interp& I, const FileName& name, bool replace);

// `file1(` .. `file3(` in an expression, and as the target of an assignment
// (entered after the function token).
void File1Function(Interp& I);
void File2Function(Interp& I);
void File3Function(Interp& I);
void DirectFileAssignment(Interp& I, uint8_t token);

// Closes the direct file a bare file1/file2/file3 token names; false for
// any other token.
bool CloseDirectFileNamed(Interp& I, uint8_t token);
void CloseDirectFiles(Interp& I);

}  // namespace kalmir
