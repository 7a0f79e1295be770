#include "core/start.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "files/file_table.h"
#include "console/console.h"
#include "host/error.h"
#include "core/dispatch_tables.h"
#include "core/input_cycle.h"
#include "core/run_state.h"
#include "ext/graphics_mode.h"
#include "ext/picture_statements.h"
#include "ext/screen_dump.h"
#include "editor/navigation.h"
#include "files/constants_file.h"
#include "host/clock.h"
#include "host/console_backend.h"
#include "host/dos_files.h"
#include "host/graphics_console.h"
#include "host/graphics_display.h"
#include "host/png_file.h"
#include "host/sdl_window.h"
#include "host/memory.h"
#include "host/printer.h"
#include "host/standard_console.h"
#include "text/keywords.h"
#include "text/line_store.h"
#include "value/interp.h"
#include "value/precision_statements.h"
#include "value/variables.h"

namespace kalmir {

namespace {

constexpr const char* kVersionBanner = "KALMIR86(CGA) for IBM-PC version 8.8f";

volatile std::sig_atomic_t gBreakArmed = 0;

extern "C" void OnInterrupt(int) { gBreakArmed = 1; }

// Installs the break handler and keeps the previous one for the exit.
void InstallBreakHandler(struct sigaction* previous) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = OnInterrupt;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGINT, &sa, previous);
}

// About a quarter of a timer tick (a tick is 1/18.2065 s): the pause
// between two listed lines at a terminal.
constexpr uint32_t kListPauseNanos = 13'731'000;

enum class WindowChoice : uint8_t { Auto, On, Off };

struct Options {
  bool quiet = false;
  uint32_t emsPages = ems::kDefaultPages;
  bool help = false;
  bool version = false;
  WindowChoice window = WindowChoice::Auto;
  std::string png;           // the screen written as PNG at the exit
  bool exitOnError = false;
  ConsoleOptions console;
  std::string tail;
  std::string hostProgram;   // a host path to a .km file given as the whole tail
  std::string unknown;
};

bool EndsWithKm(const std::string& s) {
  if (s.size() < 3) return false;
  std::string ext = s.substr(s.size() - 3);
  return ext[0] == '.' && (ext[1] == 'k' || ext[1] == 'K') && (ext[2] == 'm' || ext[2] == 'M');
}

// A regular file, looked at without opening it: opening a FIFO would wait
// for a writer before the interpreter has even started.
bool IsExistingFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// --ems=N: N KB of expanded memory, at most the 128 MB the interpreter can
// address; 0 installs no driver. False for a malformed N.
bool ParseEmsSize(const std::string& text, uint32_t& pages) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  uint64_t kb = std::stoull(text);
  if (kb * 1024 > uint64_t(ems::kMaxPages) * ems::kPageBytes) return false;
  pages = uint32_t(kb * 1024 / ems::kPageBytes);
  return true;
}

Options ParseCommandLine(int argc, char** argv) {
  Options o;
  std::vector<std::string> rest;
  int i = 1;
  for (; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--") { ++i; break; }
    if (a.rfind("--", 0) != 0) break;
    if (a == "--quiet") o.quiet = true;
    else if (a == "--window") o.window = WindowChoice::On;
    else if (a == "--no-window") o.window = WindowChoice::Off;
    else if (a.rfind("--png=", 0) == 0) o.png = a.substr(6);
    else if (a == "--help") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a.rfind("--ems=", 0) == 0 && ParseEmsSize(a.substr(6), o.emsPages)) continue;
    else if (a == "--exit-on-error") o.exitOnError = true;
    else if (a == "--line") o.console.line = true;
    else if (a.rfind("--codepage=", 0) == 0 && ParseCodePage(a.substr(11)))
      o.console.codePage = ParseCodePage(a.substr(11));
    else o.unknown = a;
  }
  for (; i < argc; ++i) rest.push_back(argv[i]);
  for (size_t k = 0; k < rest.size(); ++k) o.tail += (k ? " " : "") + rest[k];
  if (rest.size() == 1 && EndsWithKm(rest[0]) && IsExistingFile(rest[0])) o.hostProgram = rest[0];
  return o;
}

void PrintHelp() {
  std::printf(
      "usage: kalmir [options] [tail]\n"
      "\n"
      "An interpreter for a line-numbered BASIC made for computational number theory.\n"
      "\n"
      "The words after the options are the command-line tail: a name with the\n"
      "extension .km runs that program (\"kalmir prog.km\"); any other tail runs as a\n"
      "direct line (\"kalmir print 2^100\"). A path to an existing .km file runs\n"
      "that file wherever it is.\n"
      "\n"
      "At a terminal of at least 80x25 cells the interpreter shows its full screen\n"
      "(the screen editor: move onto any line, change it, press Enter); otherwise,\n"
      "and with --line, it writes its text as a stream with a line editor of its\n"
      "own (arrow keys, Home/End, Up/Down for earlier lines).\n"
      "\n"
      "When standard input is not a terminal, its bytes are the keyboard (LF is\n"
      "Enter; a 0 byte and a scan code is an extended key) and the screen's text\n"
      "goes to standard output; the interpreter leaves at the end of input.\n"
      "\n"
      "options:\n"
      "  --quiet          no banner, no prompts, no echo of typed lines: program output only\n"
      "  --exit-on-error  leave at the first error message, with exit status 1\n"
      "  --line           the line editor even where the full screen could be shown\n"
      "  --codepage=CP    the screen's bytes as 437 (the default at a terminal), 932\n"
      "                   (Shift-JIS) or none (bytes unchanged, the default in batch mode)\n"
      "  --png=FILE       write the graphics screen to FILE as a PNG picture at the exit\n"
      "  --ems=N          N KB of expanded memory for the ema( arrays (default 32768, at\n"
      "                   most 131072; 0: no EMS driver)\n"
      "  --window         show graphics in a window even when input is not a terminal\n"
      "  --no-window      never show graphics in a window (drawing goes on unseen)\n"
      "  --help           show this text\n"
      "  --version        show the version\n"
      "\n"
      "keys of the PC keyboard that a terminal does not have:\n"
      "  Ctrl-C           Ctrl-C and Ctrl-Break: breaks a running program at once\n"
      "  Ctrl-\\           the help key (code 0x1C)\n"
      "  F12              Print Screen (the screen hard copy)\n"
      "  Esc + letter     Alt + letter (or Alt itself, where the terminal sends Esc)\n"
      "  +                the grey plus is the plain +\n"
      "  End              end of the row (Ctrl-F)\n"
      "\n"
      "doscmd \"command\" runs the command line through the host shell (/bin/sh -c)\n"
      "in the current drive's directory, as it stands: nothing is quoted or\n"
      "checked, so a program that builds the line runs whatever the line says.\n"
      "doscmd alone starts $SHELL. The help key and help show the entries\n"
      "built in from docs/help/.\n"
      "\n"
      "exit status: 0 after system or the end of input; 1 after an error with\n"
      "--exit-on-error, when standard output cannot be written, or when start-up\n"
      "fails; 2 for an unknown option.\n"
      "\n"
      "environment:\n"
      "  KALMIR_DRIVE_X   host directory that is the root of drive X: (default: the\n"
      "                   directory kalmir was started in)\n"
      "  KALMIR_PRINTER   file that printer output is appended to, or |command to pipe\n"
      "                   it into (default: kalmir.prn in the start directory)\n"
      "  KALMIR_PNG       as --png=FILE\n");
}

// The tail as the input line: when the first "." before any double quote is
// followed by "km" (any case), `run"` is put in front so that the line runs
// that program. Double-byte characters are stepped over whole.
std::string TailToInputLine(const std::string& tail) {
  for (size_t i = 0; i < tail.size(); ++i) {
    uint8_t c = uint8_t(tail[i]);
    if (c == '"') break;
    if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) { ++i; continue; }
    if (c == '.') {
      if (i + 2 < tail.size() && (tail[i + 1] == 'k' || tail[i + 1] == 'K') &&
          (tail[i + 2] == 'm' || tail[i + 2] == 'M'))
        return "run\"" + tail;
      break;
    }
  }
  return tail;
}

uint16_t PlaceInputLine(Memory& mem, const std::string& line) {
  size_t n = std::min<size_t>(line.size(), mm::kInputLineCapacity - 1);
  std::memcpy(mem.ds(mm::kInputLineText), line.data(), n);
  mem.setByte(uint16_t(mm::kInputLineText + n), 0x0D);
  uint16_t count = uint16_t(n + 1);
  mem.setWord(mm::kInputLine, count);
  return count;
}

void PrintBanner(Interp& I) {
  I.con.PutString(kVersionBanner);
  I.con.NewLine();
  I.con.NewLine();
  I.con.PutString("kalmir " KALMIR_VERSION " for Linux, free software under the MIT licence");
  I.con.NewLine();
}

// The fill pattern of the machine-stack reserve (what `free` looks for).
void FillStackReserve(Memory& mem) {
  for (int i = 0; i < mm::kStackFillWords; ++i)
    mem.setWord(uint16_t(mm::kStackReserve + 2 * i), mm::kStackFillPattern);
}

// The host directory of the interpreter's own program; empty when the
// system does not tell.
std::string OwnDirectory() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  std::string p(path, size_t(n));
  size_t slash = p.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : p.substr(0, slash);
}

// What `system` undoes: files closed, output routing reset, the cursor and
// the key line restored, the break handler given back, buffers flushed.
void ShutDown(Interp& I, DosFiles& files, const struct sigaction* previousBreak) {
  CloseFileTable(I);
  ResetRedirection(I);
  I.con.insertMode = false;
  I.con.ShowCursor();
  if (I.hooks.leaveGraphics) I.hooks.leaveGraphics(I);   // the text display back
  I.con.EraseKeyLine();
  ReleaseExpandedMemory(I);
  files.CloseAll();
  files.FlushBuffers();
  if (previousBreak) sigaction(SIGINT, previousBreak, nullptr);
  I.con.ArmBreakOn(nullptr);   // the break flag may end with the session
  try {
    I.con.Flush();
  } catch (const OutputFailed&) {
    // told on standard error; the status says it (see RunSession)
  }
}

// The two start-up failures: the message, then out as `system` goes, but
// with a failure status.
int StartFailure(Interp& I, DosFiles& files, const struct sigaction* previousBreak,
                 const char* message) {
  I.con.Put('\n');
  I.con.Put('\n');
  I.con.PutString("                    ");
  I.con.PutString(message);
  I.con.NewLine();
  ShutDown(I, files, previousBreak);
  return 1;
}

void ColdStart(Interp& I) {
  ClearProgram(I.mem, I.text);
  I.text.labelsValid = false;
  I.res().setHeader(0);
  SetDefaults(I.prec);
}

int RunInterpreter(const Options& opt) {
  std::unique_ptr<ConsoleBackend> backend = OpenStandardConsole(opt.console);
  SessionSetup setup;
  setup.backend = backend.get();
  // A window shows graphics where a user watches: at a terminal, on a display.
  const bool terminal = ::isatty(0) != 0;
  bool window = opt.window == WindowChoice::Auto ? terminal : opt.window == WindowChoice::On;
  std::unique_ptr<GraphicsDisplay> display;
  if (window && HostDisplayNamed()) display = MakeSdlWindow();
  setup.display = display.get();
  setup.keyboardPolls = terminal;
  setup.pngAtExit = opt.png;
  if (setup.pngAtExit.empty()) {
    const char* env = std::getenv("KALMIR_PNG");
    if (env) setup.pngAtExit = env;
  }
  setup.printerTarget = PrinterDevice::DefaultTarget();
  setup.startDirectory = StartDirectory();
  setup.environment = ProcessEnvironment();
  setup.ownDirectory = OwnDirectory();
  setup.quiet = opt.quiet;
  // A switch for the tests, which run everything both ways and compare.
  const char* plain = std::getenv("KALMIR_PLAIN");
  setup.plain = plain != nullptr && *plain != 0 && std::strcmp(plain, "0") != 0;
  setup.exitOnError = opt.exitOnError;
  setup.tail = opt.tail;
  setup.hostProgram = opt.hostProgram;
  setup.catchInterrupt = true;
  setup.pauseListings = ::isatty(0) && ::isatty(1);
  setup.emsPages = opt.emsPages;
  return RunSession(setup);
}

}  // namespace

int RunSession(const SessionSetup& setup) {
  std::unique_ptr<Memory> ownMemory;
  Memory* mem = setup.memory;
  if (mem) {
    std::memset(mem->raw(), 0, mm::kImageSize + Memory::kTail);
  } else {
    ownMemory = std::make_unique<Memory>();
    mem = ownMemory.get();
  }
  PrinterDevice printer(setup.printerTarget);
  GraphicsConsole keyboard(*setup.backend, setup.keyboardPolls);
  keyboard.SetDisplay(setup.display);
  Console con(*mem, keyboard, printer);
  con.quiet = setup.quiet;
  DosFiles files(setup.startDirectory, setup.environment);
  files.AllowCommands(setup.runCommands);
  auto I = std::make_unique<Interp>(*mem, con);
  volatile std::sig_atomic_t ownBreakFlag = 0;
  I->files = &files;
  I->quiet = setup.quiet;
  I->plain = setup.plain;
  I->breakArmed = setup.catchInterrupt ? &gBreakArmed : &ownBreakFlag;
  I->exitOnError = setup.exitOnError;
  con.ArmBreakOn(I->breakArmed);
  ProgramNavigation navigation(*I);
  con.SetEditorActions(&navigation);
  SystemTimeSource systemTime;
  Clock clock(setup.timeSource ? *setup.timeSource : systemTime);
  I->clock = &clock;
  ExpandedMemory expanded(*mem, EmsConfig{setup.emsPages});
  I->ems = &expanded;
  InstallHooks(*I);
  GraphicsSession graphics(*I, setup.display);
  con.SetPrintScreenHandler([&I] { ScreenDump(*I, 0); });

  // The data space: the machine-stack reserve and the keyword tables.
  FillStackReserve(*mem);
  InstallKeywordTables(*mem);
  // The command-line tail becomes the input line.
  const bool tailIsHostProgram = !setup.hostProgram.empty();
  std::string line = tailIsHostProgram ? "run\"" + setup.tail : TailToInputLine(setup.tail);
  uint16_t count = line.empty() ? 0 : PlaceInputLine(*mem, line);
  if (tailIsHostProgram) I->tailProgram = setup.hostProgram.c_str();
  // The break handler; listings pause only where a user watches them.
  struct sigaction previousBreakStore;
  const struct sigaction* previousBreak = nullptr;
  if (setup.catchInterrupt) {
    InstallBreakHandler(&previousBreakStore);
    previousBreak = &previousBreakStore;
  }
  if (setup.pauseListings) I->listPauseNanos = kListPauseNanos;

  // Memory: the variable heap runs from its base to the shadow screen.
  I->heap.top = mm::shadowSegment(uint16_t(con.height()), uint16_t(con.width()));
  uint16_t wordMax = WordLimit(mm::kHeapSeg, I->heap.top);
  if (wordMax == 0) return StartFailure(*I, files, previousBreak, "Give me enough memory.");
  I->prec.wordMax = wordMax;

  if (!setup.quiet) PrintBanner(*I);
  if (!LoadConstantsFile(*mem, files, setup.ownDirectory))
    return StartFailure(*I, files, previousBreak, "VEZUVOV7.DAT is needed.");

  I->heap.scalarBase = mm::kHeapSeg;
  SetDefaults(I->prec);
  ClearVariables(*I);
  ResetRunState(*I);
  if (!setup.quiet) PrintWordLine(*I);
  ColdStart(*I);

  if (count == 0 && !setup.quiet) PrintFreeText(*I);
  if (setup.onStarted) setup.onStarted(*I);
  CycleOptions cycle;
  cycle.quiet = setup.quiet;
  int status = 0;
  try {
    InputCycle(*I, cycle, count);
  } catch (const EndOfInput&) {
  } catch (const LeaveInterpreter& leave) {
    status = leave.status;
  } catch (const OutputFailed&) {
  }
  // The picture asked for on the command line is output too: a script must
  // learn that it is missing.
  bool pngFailed = false;
  if (!setup.pngAtExit.empty() && !WriteHostFile(setup.pngAtExit, ScreenPng(*I))) {
    std::fprintf(stderr, "kalmir: cannot write %s\n", setup.pngAtExit.c_str());
    pngFailed = true;
  }
  ShutDown(*I, files, previousBreak);
  return setup.backend->outputFailed() || pngFailed ? 1 : status;
}

uint16_t WordLimit(uint16_t heapSeg, uint16_t shadowSeg) {
  int32_t paragraphs = int32_t(shadowSeg) - int32_t(heapSeg) - mm::kHeapMinParagraphs;
  if (paragraphs < 0) return 0;
  int32_t words = paragraphs / 32 * 8 - 1;
  if (words < 100) return 0;
  return uint16_t(words < 540 ? words : 540);
}

int StartInterpreter(int argc, char** argv) {
  Options opt = ParseCommandLine(argc, argv);
  if (!opt.unknown.empty()) {
    std::fprintf(stderr, "kalmir: unknown option %s (try --help)\n", opt.unknown.c_str());
    return 2;
  }
  if (opt.help) { PrintHelp(); return 0; }
  if (opt.version) { std::printf("kalmir %s\n", KALMIR_VERSION); return 0; }
  return RunInterpreter(opt);
}

}  // namespace kalmir
