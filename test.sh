#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test. Exits non-zero when any test fails.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$ROOT/scripts/setup.sh"

configure_and_build "$ROOT/build/test" -DCMAKE_BUILD_TYPE=Debug -DMORVANE_SANITIZE=ON \
    -DMORVANE_WERROR=ON
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$ROOT/build/test" --output-on-failure -j "$(nproc)"

# The conventional Release build with its tests, as a packager or newcomer builds it: the
# optimiser's warnings differ from the Debug build's, so they are errors here too. The package
# test ran above already and is not run twice.
configure_and_build "$ROOT/build/release-tests" -DCMAKE_BUILD_TYPE=Release -DMORVANE_WERROR=ON
ctest --test-dir "$ROOT/build/release-tests" --output-on-failure -j "$(nproc)" -E '^package\.'

