#!/usr/bin/env bash
# Installs what is missing, builds the editor (Release) and starts it.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$ROOT/scripts/setup.sh"

configure_and_build "$ROOT/build/release" -DCMAKE_BUILD_TYPE=Release -DMORVANE_BUILD_TESTS=OFF
exec "$ROOT/build/release/src/app/morvane" "$@"
