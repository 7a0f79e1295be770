// A session run in the process over a scripted keyboard, in a file root of
// its own with its own printer file; removed after the test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "console_test_backend.h"
#include "core/start.h"

namespace kalmir::testing {

class SessionFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::filesystem::path(::testing::TempDir()) /
           ("kalmir_session_" + std::to_string(getpid()) + "_" + std::to_string(++serial));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "drive");
    setup.backend = &backend;
    setup.printerTarget = (root / "printer.out").string();
    setup.startDirectory = (root / "drive").string();
    setup.environment = [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
    setup.ownDirectory = KALMIR_BINARY_DIR;
  }
  void TearDown() override { std::filesystem::remove_all(root); }

  static std::string Read(const std::filesystem::path& p) {
    std::stringstream s;
    s << std::ifstream(p, std::ios::binary).rdbuf();
    return s.str();
  }

  static inline int serial = 0;
  std::filesystem::path root;
  ScriptBackend backend;
  SessionSetup setup;
};

}  // namespace kalmir::testing
