// kalmir: entry point. Everything else lives in the subsystem folders.
#include "core/start.h"

int main(int argc, char** argv) { return kalmir::StartInterpreter(argc, argv); }
