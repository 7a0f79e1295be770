// Start-up of the interpreter: command line, machine set-up, the input cycle.
#pragma once

#include <cstdint>

namespace kalmir {

// The largest long-variable length (`word`) for a variable heap from
// paragraph `heapSeg` up to the shadow screen at `shadowSeg`: what is left
// after 0x440 paragraphs (sixteen extra-long blocks), as (paragraphs / 32)
// x 8 - 1 words, at most 540. 0 when memory is short: fewer than 0x440
// paragraphs, or fewer than 100 words.
uint16_t WordLimit(uint16_t heapSeg, uint16_t shadowSeg);

// Runs the interpreter with the process's command line; returns the exit status.
int StartInterpreter(int argc, char** argv);

}  // namespace kalmir
