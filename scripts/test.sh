#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
# Warnings are errors in every build here, as CI runs it; a user's own build
# only warns.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRISKO_WERROR=ON
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"

# The whole tree, benchmarks too, built with clang as well (and not run twice),
# so that what clang alone rejects fails here. Unoptimised: it is only built.
CC=clang CXX=clang++ cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=Debug -DBRISKO_BENCH=ON -DBRISKO_WERROR=ON
cmake --build build-clang -j"$(nproc)"

# The store's fuzz test, a short run in a build of its own (clang, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer).
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DBRISKO_FUZZ=ON -DBRISKO_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRISKO_WERROR=ON
cmake --build build-fuzz -j"$(nproc)" --target plist_fuzz
ctest --test-dir build-fuzz -R '^plist_fuzz$' --output-on-failure
