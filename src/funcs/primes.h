// The prime functions: prm( (the n-th prime), nxtprm( (the least prime
// above x), prmdiv( (the least prime divisor), eul( (Euler's totient) and
// moeb( (the Moebius function). All rest on the prime tables of the
// ConstantsArea; above 2^17 primes come only from the sieve of nxtprm( and
// the certification bound of prmdiv(.
#pragma once

#include <cstdint>

#include "funcs/prime_tables.h"
#include "value/interp.h"

namespace kalmir {

// ---- Kernels on machine words ---------------------------------------------------

// The least entry of PrimeTable16 above x, for x < 65521.
uint16_t NextTablePrime(const PrimeTables& t, uint16_t x);
// The least prime above a two-word x (65536 <= x < 2^32), as the 256-flag
// sieve of odd candidates gives it; 0 when it does not fit two words.
uint32_t NextPrimeTwoWords(const PrimeTables& t, uint32_t x);
// Trial division of 4 <= n < 2^32 by PrimeTable16 in order: the first
// divisor, or n itself once n div p < p or the table ends (or, sooner, once
// n is known to be prime).
uint32_t LeastDivisor32(const PrimeTables& t, uint32_t n);
// Euler's totient and the Moebius function of 1 <= n < 2^32 by trial
// division through PrimeTable16.
uint32_t Totient32(const PrimeTables& t, uint32_t n);
int Moebius32(const PrimeTables& t, uint32_t n);

// ---- Handlers -----------------------------------------------------------------------

void PrmFunction(Interp& I);
void NxtprmFunction(Interp& I);
void PrmdivFunction(Interp& I);
void EulFunction(Interp& I);
void MoebFunction(Interp& I);

}  // namespace kalmir
