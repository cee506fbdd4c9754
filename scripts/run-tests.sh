#!/usr/bin/env bash
# Installs what the build needs, checks that no include runs from a lower layer to a higher one, builds,
# and runs every test: once in ./build (GCC, Release, warnings as errors), then the install into a staging
# folder with hosts built against it, then once more in ./build-asan (clang, under AddressSanitizer and
# UndefinedBehaviorSanitizer, warnings as errors), and each fuzz target of that build for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-layers.sh
scripts/build.sh build -DCMAKE_BUILD_TYPE=Release -DROVAN_WERROR=ON
(cd build && ctest --output-on-failure -j"$(nproc)")
bash tests/install/check-install.sh build
bash tests/install/check-no-tests.sh
# The compilers as cache variables, not CC/CXX: a build-asan configured earlier with other compilers is
# configured afresh instead of silently kept.
scripts/build.sh build-asan -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DROVAN_SANITIZE=ON \
  -DCMAKE_BUILD_TYPE=Debug -DROVAN_WERROR=ON -DROVAN_FUZZ=ON
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j"$(nproc)")
bash tests/fuzz/run.sh build-asan 15
