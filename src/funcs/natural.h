// Nat lives with the arithmetic (arith/natural.h), where the real cores use it too.
#pragma once

#include "arith/natural.h"
