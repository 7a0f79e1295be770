// Token bytes of the item stream. The values are fixed by the stored program
// format (saved files contain them), so they are spelled out here once.
#pragma once

#include <cstdint>

namespace kalmir::tok {

// ---- Items that are not keywords --------------------------------------------
inline constexpr uint8_t kEol = 0x0D;          // end of line
// A stored literal has both delimiters, even when the source line ended before the closing quote,
// and holds no 0x22 or 0x0D between them. Its bytes may equal token values, so a scan has to step
// over it whole.
inline constexpr uint8_t kQuote = 0x22;        // string literal delimiter
// The opening parenthesis of an array reference is not stored as this byte but folded into the
// variable's class byte. A(1) therefore keeps only its raw closing parenthesis, and A() keeps
// neither.
inline constexpr uint8_t kOpenParen = 0x28;    // raw "("
inline constexpr uint8_t kCloseParen = 0x29;   // raw ")"
inline constexpr uint8_t kDot = 0x2E;          // raw "." between the parts of a decimal fraction
inline constexpr uint8_t kAmpersand = 0x26;    // raw "&" (by-address argument)
inline constexpr uint8_t kAsterisk = 0x2A;     // raw "*"
inline constexpr uint8_t kHash = 0x23;         // raw "#"
inline constexpr uint8_t kUnderscore = 0x5F;   // "_X": the polynomial indeterminate
inline constexpr uint8_t kCloseBrace = 0x7D;   // "}" closes and{ / or{ lists
// The next byte is looked up in cmd or fn, whose values overlap the single-byte tokens: 0x87 alone
// is kGoto, but after this prefix it is kAsave. The pair must be read as one unit.
inline constexpr uint8_t kFuncPrefix = 0x80;   // command/function table follows
// The tokenizer computes the six class bytes as kVarShort plus 0, 2 or 4 for the suffix (%, none,
// #) plus 1 for an opening parenthesis, so name#( gives 0x81 + 5 = 0x86. A length byte and the
// name follow; a one-letter name is padded with 0x00 to length 2.
inline constexpr uint8_t kVarShort = 0x81;     // name%
inline constexpr uint8_t kVarShortArray = 0x82;// name%(
inline constexpr uint8_t kVarLong = 0x83;      // name
inline constexpr uint8_t kVarLongArray = 0x84; // name(
inline constexpr uint8_t kVarXLong = 0x85;     // name#
inline constexpr uint8_t kVarXLongArray = 0x86;// name#(
// Decimal digits take the shortest of three forms: 0 is this byte alone, 1 to 65535 is kNumWord
// and a word, and 65536 is kNumLong, the word count 2, then the words 0 and 1, low word first.
inline constexpr uint8_t kNumZero = 0xF0;      // the number 0
// The preceding token has to tell a line number from a plain number, since both are stored alike.
inline constexpr uint8_t kNumWord = 0xF1;      // one-word number or LineRef
inline constexpr uint8_t kNumLong = 0xF2;      // integer Value follows
inline constexpr uint8_t kLineBound = 0xF4;    // bound line reference (offset of target's first item)
// The asterisk is dropped, and a label with no name is stored as a single underscore. *abc becomes
// 0xF5, 3, Abc and a zero slot word, so the slot's position depends on the name length.
inline constexpr uint8_t kLabel = 0xF5;        // LabelItem: length, name, LinkSlot
inline constexpr uint8_t kLabelBound = 0xF6;   // bound label reference

// Relies on the six class bytes being consecutive. The test is meaningful only on the first byte
// of an item, since name bytes, string text and number words can hold the same values.
constexpr bool isVariable(uint8_t b) { return b >= kVarShort && b <= kVarXLongArray; }
constexpr bool isArrayClass(uint8_t b) { return b == kVarShortArray || b == kVarLongArray || b == kVarXLongArray; }

// ---- Statement table (single bytes) -------------------------------------------
inline constexpr uint8_t kGoto = 0x87;
inline constexpr uint8_t kGosub = 0x88;
inline constexpr uint8_t kFor = 0x89;
inline constexpr uint8_t kTo = 0x8A;
inline constexpr uint8_t kStep = 0x8B;
inline constexpr uint8_t kNext = 0x8C;
inline constexpr uint8_t kIf = 0x8D;
inline constexpr uint8_t kThen = 0x8E;
// Its slot comes before the target: else 200 is stored as 0x8F, a zero word, 0xF1, 200, whereas
// then has a target and no slot.
inline constexpr uint8_t kElse = 0x8F;
inline constexpr uint8_t kWhile = 0x90;
inline constexpr uint8_t kWend = 0x91;
inline constexpr uint8_t kRepeat = 0x92;
inline constexpr uint8_t kUntil = 0x93;
inline constexpr uint8_t kCancel = 0x94;
inline constexpr uint8_t kReturn = 0x95;
inline constexpr uint8_t kStop = 0x96;
inline constexpr uint8_t kEndif = 0x97;
// After the slot the rest of the line is kept as typed text, not items, up to the 0x0D, with 0x00
// turned into a blank.
inline constexpr uint8_t kRem = 0x98;
inline constexpr uint8_t kPrint = 0x99;
inline constexpr uint8_t kLprint = 0x9A;
inline constexpr uint8_t kRead = 0x9B;
inline constexpr uint8_t kData = 0x9C;
inline constexpr uint8_t kRestore = 0x9D;
inline constexpr uint8_t kImag = 0x9E;         // #i
inline constexpr uint8_t kWord = 0x9F;
inline constexpr uint8_t kInc = 0xA0;
inline constexpr uint8_t kDec = 0xA1;
inline constexpr uint8_t kBlock = 0xA2;
inline constexpr uint8_t kRes = 0xA3;
inline constexpr uint8_t kDim = 0xA4;
inline constexpr uint8_t kSwap = 0xA5;
inline constexpr uint8_t kReduce = 0xA6;
inline constexpr uint8_t kInput = 0xA7;
inline constexpr uint8_t kClr = 0xA8;
inline constexpr uint8_t kPoint = 0xA9;
inline constexpr uint8_t kErase = 0xAA;
inline constexpr uint8_t kNop = 0xAB;
inline constexpr uint8_t kLocate = 0xAC;
inline constexpr uint8_t kLlocate = 0xAD;
inline constexpr uint8_t kCall = 0xAE;
inline constexpr uint8_t kElseif = 0xAF;
inline constexpr uint8_t kElseifIf = 0xB0;     // the `if` half of elseif
inline constexpr uint8_t kStrinput = 0xB1;
inline constexpr uint8_t kExtPrefix = 0xB2;    // extended table follows
// A label item follows even without an asterisk, unless the next character is an equals sign. A
// lone period stands for the same token, so .abc and fn abc give the same bytes.
inline constexpr uint8_t kFn = 0xB3;
inline constexpr uint8_t kNeg = 0xB4;
inline constexpr uint8_t kNot = 0xB5;
inline constexpr uint8_t kJump = 0xB6;
inline constexpr uint8_t kMark = 0xB7;         // **
inline constexpr uint8_t kLoop = 0xB8;
inline constexpr uint8_t kEndloop = 0xB9;
inline constexpr uint8_t kLocal = 0xBA;
// The digits go into the long form however small the value is: 0x1F is 0xBB, 0xF2, word count 1,
// 0x001F, and 0x0 has word count 0 and no words.
inline constexpr uint8_t kHex = 0xBB;          // 0x literal: always followed by a 0xF2 item
inline constexpr uint8_t kEval = 0xBC;
inline constexpr uint8_t kEvalEnd = 0xBD;      // internal: end of an eval( text
inline constexpr uint8_t kOr = 0xBE;
inline constexpr uint8_t kEnd = 0xBF;
inline constexpr uint8_t kView = 0xC7;
inline constexpr uint8_t kColor = 0xC8;
inline constexpr uint8_t kWindow = 0xC9;
inline constexpr uint8_t kScreen = 0xCA;
inline constexpr uint8_t kLine = 0xCB;
inline constexpr uint8_t kPset = 0xCC;
inline constexpr uint8_t kCircle = 0xCD;
inline constexpr uint8_t kPaint = 0xCE;

// ---- Operator table -------------------------------------------------------------
inline constexpr uint8_t kColon = 0xC0;
inline constexpr uint8_t kSemicolon = 0xC1;
inline constexpr uint8_t kComma = 0xC2;
// Two periods are tested before a fraction, so 1..5 is the number 1, this token and the number 5.
inline constexpr uint8_t kDotDot = 0xC3;
inline constexpr uint8_t kAnd = 0xC5;
inline constexpr uint8_t kEq = 0xD1;
inline constexpr uint8_t kGt = 0xD2;
inline constexpr uint8_t kGe = 0xD3;
inline constexpr uint8_t kLt = 0xD4;
inline constexpr uint8_t kLe = 0xD5;
inline constexpr uint8_t kNe = 0xD6;
inline constexpr uint8_t kUnaryMinus = 0xDC;   // never stored; used on the operator stack
inline constexpr uint8_t kPlus = 0xDD;
inline constexpr uint8_t kMinus = 0xDE;
inline constexpr uint8_t kMul = 0xE5;
inline constexpr uint8_t kDiv = 0xE6;
inline constexpr uint8_t kMod = 0xE7;          // @ and mod
inline constexpr uint8_t kIdiv = 0xE8;         // backslash
inline constexpr uint8_t kRdiv = 0xE9;         // //
inline constexpr uint8_t kPow = 0xEF;

// Tokens that carry a LinkSlot directly after them.
constexpr bool hasLinkSlot(uint8_t t) {
  return t == kIf || t == kElse || t == kWhile || t == kWend || t == kRepeat || t == kUntil ||
         t == kElseifIf || t == kJump || t == kLoop || t == kEndloop || t == kRem;
}

// ---- Command and function table (after kFuncPrefix) ---------------------------
namespace cmd {
// The first entry has the prefix's own value, so list is stored as 0x80 0x80. After list, llist,
// edit, xref, lxref and vchg the tokenizer adds a line number or label reference if one follows.
inline constexpr uint8_t kList = 0x80, kLlist = 0x81, kRun = 0x82, kDelete = 0x83, kRenum = 0x84,
    kSave = 0x85, kLoad = 0x86, kAsave = 0x87, kDir = 0x88, kVxref = 0x89, kLvxref = 0x8A,
    kVlist = 0x8B, kLvlist = 0x8C, kSystem = 0x8D, kNew = 0x8E, kVchg = 0x8F, kRevive = 0x90,
    kAppend = 0x91, kOpen = 0x92, kOutput = 0x93, kAs = 0x94, kClose = 0x95, kSet = 0x96,
    kEdit = 0x97, kKill = 0x98, kDate = 0x99, kTime = 0x9A, kWidth = 0x9B, kBload = 0x9C,
    kTron = 0x9D, kTroff = 0x9E, kCont = 0x9F, kCopy = 0xA0, kFreeze = 0xA1, kXref = 0xA2,
    kLxref = 0xA3, kBeep = 0xA4, kLdir = 0xA5, kMelt = 0xA6, kFree = 0xA7, kRandomize = 0xA8,
    kAuto = 0xA9, kUseema = 0xAA, kEmaword = 0xAB, kSkip = 0xAC, kCls = 0xAD, kConsole = 0xAE,
    kPut = 0xAF;
}  // namespace cmd

namespace fn {
// Shares its prefix with cmd and starts right after that table's last value, 0xAF, so the two must
// stay disjoint. kAndList and kOrList are followed by a slot word.
inline constexpr uint8_t kRound = 0xB0, kArg = 0xB1, kIrnd = 0xB2, kConj = 0xB3, kRe = 0xB4,
    kIm = 0xB5, kSinh = 0xB6, kCosh = 0xB7, kCombi = 0xB8, kAsc = 0xB9, kRight = 0xBA, kMid = 0xBB,
    kLeft = 0xBC, kPack = 0xBD, kAbsmax = 0xBE, kAbsadd = 0xBF, kAbs = 0xC0, kSgn = 0xC1,
    kLen = 0xC2, kBit = 0xC3, kGcd = 0xC4, kSqrt = 0xC5, kIsqrt = 0xC6, kFix = 0xC7, kKro = 0xC8,
    kSin = 0xC9, kCos = 0xCA, kExp = 0xCB, kLog = 0xCC, kPi = 0xCD, kPrm = 0xCE, kMoeb = 0xCF,
    kEul = 0xD0, kPrmdiv = 0xD1, kEof = 0xD2, kChr = 0xD3, kFile1 = 0xD4, kFile1Bare = 0xD5,
    kFile2 = 0xD6, kFile2Bare = 0xD7, kFile3 = 0xD8, kFile3Bare = 0xD9, kModpow = 0xDA,
    kModinv = 0xDB, kInt = 0xDC, kAlen = 0xDD, kNxtprm = 0xDE, kMax = 0xDF, kMin = 0xE0,
    kSft = 0xE1, kTab = 0xE2, kSpc = 0xE3, kFind = 0xE4, kOdd = 0xE5, kEven = 0xE6,
    kAndList = 0xE7, kOrList = 0xE8, kFactorial = 0xE9, kRnd = 0xEA, kAtan = 0xEB,
    kUsing = 0xEC, kTan = 0xED, kE = 0xEE, kEps = 0xEF, kEuler = 0xF0, kInputStr = 0xF1,
    kBesselj = 0xF2, kBesseli = 0xF3, kPiTimes = 0xF4, kEma = 0xF5, kInkey = 0xF6, kCvr = 0xF7,
    kEncode = 0xF8, kDecode = 0xF9, kGet = 0xFA, kPoly = 0xFB, kStr = 0xFC, kVal = 0xFD,
    kMember = 0xFE, kCoeff = 0xFF;
}  // namespace fn

// ---- Extended table (after kExtPrefix) --------------------------------------------
namespace ext {
inline constexpr uint8_t kKey = 0x80, kOut = 0x81, kDefseg = 0x82, kPoke = 0x83, kPokew = 0x84,
    kGsave = 0x85, kGload = 0x86, kGprint = 0x87, kGlocate = 0x88, kGsize = 0x89, kGcolor = 0x8A,
    kRoll = 0x8B, kOn = 0x8C, kError = 0x8D, kPokes = 0x8E, kRename = 0x8F, kHelp = 0x90,
    kModulus = 0x91, kDoscmd = 0x92, kPause = 0x93, kSchool = 0x94, kCreate = 0x95, kDef = 0x96;
// kDot, kLeft and kRight also name tokens outside this table, so the qualifier matters: ext::kLeft
// is 0xEF but fn::kLeft is 0xBC.
inline constexpr uint8_t kDot = 0xC0, kInstr = 0xC1, kInstr2 = 0xC2, kFind2 = 0xC3, kNum = 0xC4,
    kDen = 0xC5, kPosx = 0xC6, kPosy = 0xC7, kHexStr = 0xC8, kUpper = 0xC9, kLower = 0xCA,
    kInp = 0xCB, kType = 0xCC, kAttrib = 0xCD, kVarptr = 0xCE, kKeyscan = 0xCF,
    kZenkaku = 0xD0, kHankaku = 0xD1, kCutspc = 0xD2, kCutlspc = 0xD3, kMapx = 0xD4,
    kMapy = 0xD5, kPeek = 0xD6, kPeekw = 0xD7, kGposx = 0xD8, kGposy = 0xD9, kExist = 0xDA,
    kDeg = 0xDB, kDiff = 0xDC, kMonic = 0xDD, kLcoeff = 0xDE, kCcoeff = 0xDF, kModmul = 0xE0,
    kVersion = 0xE1, kPeeks = 0xE2, kLcm = 0xE3, kGetenv = 0xE4, kModsqrt = 0xE5, kUp = 0xE6,
    kDown = 0xE7, kBitor = 0xE8, kBitand = 0xE9, kBitxor = 0xEA, kBitset = 0xEB,
    kBitreset = 0xEC, kBitreverse = 0xED, kBitcount = 0xEE, kLeft = 0xEF, kRight = 0xF0,
    kFloor = 0xF1, kCeil = 0xF2, kAsin = 0xF3, kAcos = 0xF4, kTime1000 = 0xF5, kSys = 0xF6,
    kPolyconv = 0xFC;
}  // namespace ext

}  // namespace kalmir::tok
