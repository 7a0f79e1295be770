// The step prompt is one state however many lines are typed at it: a
// session that types many lines at it runs in a small host stack.
#include <gtest/gtest.h>
#include <pthread.h>

#include <optional>
#include <string>

#include "console_test_backend.h"
#include "core/start.h"

namespace kalmir {
namespace {

using testing::ScriptBackend;

struct Run {
  ScriptBackend* backend;
  int status = -1;
};

void* RunQuietSession(void* arg) {
  Run* run = static_cast<Run*>(arg);
  SessionSetup setup;
  setup.backend = run->backend;
  setup.printerTarget = "/dev/null";
  setup.startDirectory = ::testing::TempDir();
  setup.environment = [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
  setup.ownDirectory = KALMIR_BINARY_DIR;
  setup.quiet = true;
  run->status = RunSession(setup);
  return nullptr;
}

// Runs the session on a thread with a stack of `stackBytes`.
int RunWithStack(ScriptBackend& backend, size_t stackBytes) {
  Run run{&backend};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, stackBytes);
  pthread_t thread;
  EXPECT_EQ(pthread_create(&thread, &attr, RunQuietSession, &run), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  return run.status;
}

TEST(StepPrompt, ManyLinesTypedAtItNeedNoMoreStack) {
  constexpr int kLines = 40000;
  ScriptBackend backend;
  backend.Type("10 print 1\n20 print 2\ntron stop\nrun\n");
  // Direct lines at the step prompt of line 10, each coming back to it ...
  for (int i = 0; i < kLines; ++i) backend.Type("x=x+1\n");
  backend.Type("print x\n");
  // ... and as many new runs, each stopping at line 10 again.
  for (int i = 0; i < kLines; ++i) backend.Type("run\n");
  backend.Type("\n\nprint 5\n");
  EXPECT_EQ(RunWithStack(backend, 1 << 20), 0);
  const std::string out = backend.out.text();
  EXPECT_NE(out.find(" " + std::to_string(kLines) + " \n$   10   print 1\n"), std::string::npos);
  const std::string end = "$   10   print 1\n 1 \n$   20   print 2\n 2 \n 5 \n";
  ASSERT_GE(out.size(), end.size());
  EXPECT_EQ(out.substr(out.size() - end.size()), end);
}

}  // namespace
}  // namespace kalmir
