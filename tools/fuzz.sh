#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build/fuzz), seeds them with a sample archive and its
# JSON and CSV exports made by morvane-cli (and the image target with each game's image and a
# deeply nested JSON) and a few text codes, and runs each for a while.
#   tools/fuzz.sh [SECONDS_PER_TARGET]   (default 60)
# Findings (crash-*, leak-*, timeout-*) are written to build/fuzz/findings/.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SECONDS_PER_TARGET=${1:-60}
BUILD="$ROOT/build/fuzz"

need=()
command -v clang++ >/dev/null || need+=(clang)
compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null ||
    need+=(libclang-rt-14-dev)
if ((${#need[@]})); then
    SUDO=()
    if [[ $(id -u) -ne 0 ]]; then SUDO=(sudo); fi
    "${SUDO[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -q --no-install-recommends "${need[@]}"
fi

CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMORVANE_FUZZ=ON -DMORVANE_BUILD_TESTS=OFF -DMORVANE_WERROR=ON
cmake --build "$BUILD" -j 6 --target fuzz_load fuzz_import fuzz_image fuzz_text morvane-cli

# The seeds are made here, not kept in the repository.
CORPUS="$BUILD/corpus"
rm -rf "$CORPUS"
mkdir -p "$CORPUS/load" "$CORPUS/import" "$CORPUS/image" "$CORPUS/text" "$BUILD/findings"
CLI="$BUILD/src/cli/morvane-cli"
"$CLI" make-sample "$CORPUS/load/sample.narc"
head -c 4100 "$CORPUS/load/sample.narc" >"$CORPUS/load/header-only.narc"
"$CLI" export "$CORPUS/load/sample.narc" -o "$CORPUS/import/all.json"
"$CLI" export "$CORPUS/load/sample.narc" --format csv -o "$CORPUS/import/all.csv"
"$CLI" show "$CORPUS/load/sample.narc" 24 --json >"$CORPUS/import/one.json"
head -n 3 "$CORPUS/import/all.csv" >"$CORPUS/import/two.csv"
# Nesting far past the import's bound: refused while it is parsed.
python3 -c "print('['*40000 + ']'*40000)" >"$CORPUS/import/deep.json"
# The image target's first byte picks the game's image; the patches after it damage it.
for game in 0 1 2 3 4; do
    printf "\\x0$game" >"$CORPUS/image/game-$game"
    printf "\\x0$game\\x4C\\x00\\x03\\x00\\x68\\x00\\x03\\x02" >"$CORPUS/image/fields-$game"
done

# A bank of two strings, "AB" and a command, under key 0x1234 (the target also reads it as codes).
printf '\x02\x00\x34\x12' >"$CORPUS/text/header.bin"
printf '\x34\x12\x2b\x01\x2c\x01\xff\xff\xfe\xff\x00\x01\x01\x00\x05\x00\xff\xff' >"$CORPUS/text/codes.bin"

export ASAN_OPTIONS=detect_leaks=1
for target in load import image text; do
    echo "== fuzz_$target for ${SECONDS_PER_TARGET}s"
    # A grown copy of the seeds, so that the seed folder stays as made.
    mkdir -p "$BUILD/grown/$target"
    "$BUILD/fuzz/fuzz_$target" "$BUILD/grown/$target" "$CORPUS/$target" \
        -max_total_time="$SECONDS_PER_TARGET" -timeout=5 -rss_limit_mb=2048 \
        -max_len=$((1 << 20)) -artifact_prefix="$BUILD/findings/$target-"
done
echo "no findings: every input ended in a result or a clear error"
