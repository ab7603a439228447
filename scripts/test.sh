#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"

# The store's fuzz test, a short run in a build of its own (clang, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer).
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DBRISKO_FUZZ=ON -DBRISKO_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz -j"$(nproc)" --target plist_fuzz
ctest --test-dir build-fuzz -R '^plist_fuzz$' --output-on-failure
