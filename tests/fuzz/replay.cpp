// Replays fuzz inputs without libFuzzer: `kalmir_fuzz_replay TARGET DIR...`
// feeds every file of the directories (in name order) to the target's entry
// point, the same one the fuzzer calls. A fault ends the process as it would
// end the fuzzer; otherwise the number of inputs is reported.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_targets.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: kalmir_fuzz_replay TARGET DIR...\n");
    return 2;
  }
  const kalmir::fuzz::Target* target = nullptr;
  for (const auto& t : kalmir::fuzz::Targets())
    if (t.name == argv[1]) target = &t;
  if (!target) {
    std::fprintf(stderr, "kalmir_fuzz_replay: no target %s\n", argv[1]);
    return 2;
  }
  std::vector<fs::path> inputs;
  for (int i = 2; i < argc; ++i) {
    if (!fs::is_directory(argv[i])) continue;   // a folder without inputs yet
    for (const auto& e : fs::directory_iterator(argv[i]))
      if (e.is_regular_file() && e.path().extension() != ".md") inputs.push_back(e.path());
  }
  std::sort(inputs.begin(), inputs.end());
  if (inputs.empty()) {
    std::fprintf(stderr, "kalmir_fuzz_replay: no inputs for %s\n", argv[1]);
    return 1;
  }
  for (const fs::path& p : inputs) {
    std::ifstream in(p, std::ios::binary);
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "%s\n", p.filename().c_str());
    target->run(data);
  }
  std::printf("%s: %zu inputs replayed\n", argv[1], inputs.size());
  return 0;
}
