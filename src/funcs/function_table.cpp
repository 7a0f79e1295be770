/*
 * Binds the tokens of built-in functions to the C++ handlers that carry them out. One pass over
 * the caller's DispatchTables stores a handler per token, through one small helper for each of the
 * two function tables and by direct assignment for a statement and a command. Every handler takes
 * only the interpreter, from which it reads its own arguments and to which it hands its result.
 * Tokens that are no functions get handlers that just raise an error.
 */
#include "funcs/function_table.h"

#include "funcs/bit_functions.h"
#include "funcs/clock_functions.h"
#include "funcs/condition_lists.h"
#include "funcs/environment_function.h"
#include "funcs/find_function.h"
#include "funcs/integer_functions.h"
#include "funcs/key_functions.h"
#include "funcs/memory_functions.h"
#include "funcs/number_parts.h"
#include "funcs/packed_functions.h"
#include "funcs/poly_functions.h"
#include "funcs/primes.h"
#include "funcs/random.h"
#include "funcs/residues.h"
#include "funcs/rounding.h"
#include "funcs/string_functions.h"
#include "funcs/system_functions.h"
#include "funcs/text_functions.h"
#include "funcs/transcendental_functions.h"
#include "funcs/variadic.h"
#include "funcs/width_functions.h"
#include "files/data_files.h"
#include "files/direct_files.h"
#include "files/disk_commands.h"
#include "host/error.h"
#include "text/tokens.h"

namespace kalmir {

namespace {

// The catalogue's error entries: tokens that exist for the lister and for
// statements (file1 without "(", using( and tab( of print) but are no
// functions.
void SyntaxErrorEntry(Interp& I) { Raise(ErrorCode::SyntaxError); }
// Kept apart from SyntaxErrorEntry because a handler has no parameter for the error code, so each
// code needs a function of its own.
void SeriesNotConvergeEntry(Interp& I) { Raise(ErrorCode::SeriesNotConverge); }

}  // namespace

// Only assigns entries and clears nothing, so the table defaults must be in place before the call;
// filling them afterwards would wipe these handlers. Where two lines name the same slot, the later
// one wins.
void InstallFunctionHandlers(DispatchTables& t) {
  // Token 0xB0 lands at index 0 and 0xFF at 79. Nothing checks the range, so a token below 0xB0
  // would index before the table.
  auto F = [&t](uint8_t token, Handler h) { t.function[token - 0xB0] = h; };
  // The base here is 0xC0, so 0xFC lands at index 60. Tokens from ext must go through X and those
  // from fn through F: both are plain bytes, and a mix-up would compile but fill the wrong slot.
  auto X = [&t](uint8_t token, Handler h) { t.extFunction[token - 0xC0] = h; };
  namespace fn = tok::fn;
  namespace ext = tok::ext;

  // Number theory (funcs/primes.h, residues.h, integer_functions.h, variadic.h).
  F(fn::kPrm, PrmFunction);
  F(fn::kNxtprm, NxtprmFunction);
  F(fn::kPrmdiv, PrmdivFunction);
  F(fn::kEul, EulFunction);
  F(fn::kMoeb, MoebFunction);
  F(fn::kKro, KroFunction);
  F(fn::kModpow, ModpowFunction);
  F(fn::kModinv, ModinvFunction);
  X(ext::kModsqrt, ModsqrtFunction);
  F(fn::kGcd, GcdFunction);
  X(ext::kLcm, LcmFunction);
  F(fn::kIsqrt, IsqrtFunction);
  F(fn::kFactorial, FactorialFunction);
  // Works with the smaller of r and n - r: combi(10, 8) uses 2, forms 9 * 10 = 90 and divides by
  // 2! to give 45.
  F(fn::kCombi, CombiFunction);
  F(fn::kOdd, OddFunction);
  F(fn::kEven, EvenFunction);
  // Also sets res when it had to divide: 123456 leaves 12 with remainder 3456, so the result is 4
  // + 2 = 6 digits and res is 3456.
  F(fn::kAlen, AlenFunction);
  F(fn::kMax, MaxFunction);
  F(fn::kMin, MinFunction);

  // Transcendental functions and constants (funcs/transcendental_functions.h).
  F(fn::kSqrt, SqrtFunction);
  F(fn::kSin, SinFunction);
  F(fn::kCos, CosFunction);
  F(fn::kTan, TanFunction);
  F(fn::kAtan, AtanFunction);
  X(ext::kAsin, AsinFunction);
  X(ext::kAcos, AcosFunction);
  F(fn::kExp, ExpFunction);
  F(fn::kLog, LogFunction);
  F(fn::kSinh, SinhFunction);
  F(fn::kCosh, CoshFunction);
  F(fn::kBesselj, BesseljFunction);
  F(fn::kBesseli, BesseliFunction);
  F(fn::kPiTimes, PiTimesFunction);
  F(fn::kPi, PiConstant);
  F(fn::kE, EConstant);
  F(fn::kEuler, EulerConstant);
  F(fn::kEps, EpsConstant);

  // Rounding and the parts of numbers (funcs/rounding.h, number_parts.h).
  F(fn::kRound, RoundFunction);
  F(fn::kInt, IntFunction);
  // Shares its handler with int, so a change to IntFunction alters both.
  X(ext::kFloor, IntFunction);
  X(ext::kCeil, CeilFunction);
  F(fn::kFix, FixFunction);
  F(fn::kAbs, AbsFunction);
  F(fn::kSgn, SgnFunction);
  F(fn::kArg, ArgFunction);
  F(fn::kRe, ReFunction);
  F(fn::kIm, ImFunction);
  F(fn::kConj, ConjFunction);
  F(fn::kAbsmax, AbsmaxFunction);
  F(fn::kAbsadd, AbsaddFunction);
  X(ext::kNum, NumFunction);
  X(ext::kDen, DenFunction);
  F(fn::kCvr, CvrFunction);

  // Polynomials (funcs/poly_functions.h); the operators are arith/poly.h.
  F(fn::kPoly, PolyFunction);
  F(fn::kCoeff, CoeffFunction);
  X(ext::kDeg, DegFunction);
  X(ext::kLcoeff, LcoeffFunction);
  X(ext::kCcoeff, CcoeffFunction);
  X(ext::kDiff, DiffFunction);
  X(ext::kMonic, MonicFunction);
  X(ext::kPolyconv, PolyconvFunction);
  X(ext::kModmul, ModmulFunction);
  // A statement, not a function, so it bypasses F and X; this table is indexed from 0x80.
  t.extStatement[tok::ext::kModulus - 0x80] = ModulusStatement;

  // The random generator (funcs/random.h).
  F(fn::kRnd, RndFunction);
  F(fn::kIrnd, IrndFunction);
  t.command[tok::cmd::kRandomize - 0x80] = RandomizeCommand;

  // Condition lists (funcs/condition_lists.h).
  F(fn::kAndList, AndListFunction);
  F(fn::kOrList, OrListFunction);

  // System, cursor and clock (funcs/system_functions.h, clock_functions.h).
  X(ext::kVersion, VersionFunction);
  X(ext::kUp, UpFunction);
  X(ext::kDown, DownFunction);
  // The cursor function; fn::kLeft below is the string function, with a different handler in the
  // other table. The same holds for kRight.
  X(ext::kLeft, LeftFunction);
  X(ext::kRight, RightFunction);
  X(ext::kSys, SysFunction);
  X(ext::kPosx, PosxFunction);
  X(ext::kPosy, PosyFunction);
  X(ext::kTime1000, Time1000Function);

  // Strings (funcs/string_functions.h, text_functions.h, width_functions.h).
  F(fn::kLeft, LeftPartFunction);
  F(fn::kRight, RightPartFunction);
  F(fn::kMid, MidPartFunction);
  F(fn::kLen, LenFunction);
  X(ext::kInstr, InstrFunction);
  X(ext::kInstr2, Instr2Function);
  F(fn::kChr, ChrFunction);
  F(fn::kAsc, AscFunction);
  F(fn::kSpc, SpcFunction);
  X(ext::kUpper, UpperFunction);
  X(ext::kLower, LowerFunction);
  X(ext::kCutspc, CutspcFunction);
  X(ext::kCutlspc, CutlspcFunction);
  X(ext::kType, TypeFunction);
  F(fn::kStr, StrFunction);
  F(fn::kVal, ValFunction);
  F(fn::kEncode, EncodeFunction);
  F(fn::kDecode, DecodeFunction);
  X(ext::kHexStr, HexFunction);
  X(ext::kAttrib, AttribFunction);
  X(ext::kZenkaku, ZenkakuFunction);
  X(ext::kHankaku, HankakuFunction);
  X(ext::kGetenv, GetenvFunction);

  // Packed lists and sorted arrays (funcs/packed_functions.h, find_function.h).
  F(fn::kPack, PackFunction);
  F(fn::kMember, MemberFunction);
  F(fn::kFind, FindFunction);

  // Bits (funcs/bit_functions.h).
  F(fn::kBit, BitFunction);
  X(ext::kBitand, BitandFunction);
  X(ext::kBitor, BitorFunction);
  X(ext::kBitxor, BitxorFunction);
  X(ext::kBitset, BitsetFunction);
  X(ext::kBitreset, BitresetFunction);
  X(ext::kBitreverse, BitreverseFunction);
  X(ext::kBitcount, BitcountFunction);
  F(fn::kSft, SftFunction);

  // Keyboard, memory and ports (funcs/key_functions.h, memory_functions.h).
  F(fn::kInkey, InkeyFunction);
  F(fn::kInputStr, InputStrFunction);
  X(ext::kPeek, PeekFunction);
  X(ext::kPeekw, PeekwFunction);
  X(ext::kPeeks, PeeksFunction);
  // A variable at linear address 0x12345 yields 0x12340005: segment 0x1234 above offset 5.
  X(ext::kVarptr, VarptrFunction);
  X(ext::kInp, InpFunction);

  // Data files (files/data_files.h, files/direct_files.h).
  F(fn::kEof, EofFunction);
  F(fn::kFile1, File1Function);
  F(fn::kFile2, File2Function);
  F(fn::kFile3, File3Function);
  X(ext::kExist, ExistFunction);

  // Error entries of the catalogue.
  F(fn::kFile1Bare, SyntaxErrorEntry);
  F(fn::kFile2Bare, SyntaxErrorEntry);
  // This token and kTab report a different error from their neighbours, so merging the entries
  // would change what the user sees.
  F(fn::kFile3Bare, SeriesNotConvergeEntry);
  F(fn::kTab, SeriesNotConvergeEntry);
  F(fn::kUsing, SyntaxErrorEntry);
  // Covers five tokens, indexes 55 to 59. The byte counter ends only because the bound is below
  // 0xFF; with k <= 0xFF it would wrap to 0 and run on.
  for (uint8_t k = 0xF7; k <= 0xFB; ++k) X(k, SyntaxErrorEntry);
  // keyscan and find2( have no meaning; they are refused as unknown functions.
  X(ext::kKeyscan, SyntaxErrorEntry);
  X(ext::kFind2, SyntaxErrorEntry);
}

}  // namespace kalmir
