#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# As root it runs apt-get; otherwise it prints the exact command and stops.
set -euo pipefail

# Build: compiler, CMake, the libraries. Tests: GoogleTest, GMP, PARI/GP, mpmath
# and pyte (the oracles and the terminal emulator), SDL2 and libpng (graphics),
# PIL (the golden pictures; also the peer of the graphics benchmark).
# Benchmarks: Google Benchmark, and bc as a peer.
packages=(g++ cmake ninja-build python3 libgtest-dev libgmock-dev libbenchmark-dev libgmp-dev
          libncurses-dev libsdl2-dev libpng-dev pari-gp python3-mpmath python3-pyte python3-pil bc)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

cmd="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  apt-get update -qq || true
  DEBIAN_FRONTEND=noninteractive $cmd
else
  echo "These packages are needed: ${missing[*]}"
  echo "Run as root:  sudo $cmd"
  exit 1
fi
