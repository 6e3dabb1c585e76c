#!/usr/bin/env bash
# Builds the benchmarks in Release and runs every bench_* executable, then measures the peak
# memory of `morvane-cli export` on a sample file. It prints figures and their ratios to the
# floors; it fails only when a build or a benchmark program fails, never on a figure.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD="$ROOT/build/bench"

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release \
    -DMORVANE_BUILD_BENCHMARKS=ON -DMORVANE_BUILD_TESTS=OFF -DMORVANE_SANITIZE=OFF >/dev/null
cmake --build "$BUILD" -j "$(nproc)" >/dev/null

export QT_QPA_PLATFORM=offscreen
status=0
while IFS= read -r exe; do
    echo "== $(basename "$exe")"
    "$exe" || status=1
    echo
done < <(find "$BUILD/bench" -type f -perm -u+x -name 'bench_*' ! -name '*.*' | sort)

# Peak memory of the export, against the floor of the same tool doing nothing but its help.
CLI="$BUILD/src/cli/morvane-cli"
PEAK="$BUILD/bench/editor/peak_rss"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$CLI" make-sample "$WORK/personal.narc"
peak_kb() { "$PEAK" "$@" 2>&1 >/dev/null | awk '/^peak_rss_kb/ { print $2 }'; }
floor=$(peak_kb "$CLI" --help)
export_json=$(peak_kb "$CLI" export "$WORK/personal.narc" -o "$WORK/all.json")
export_csv=$(peak_kb "$CLI" export "$WORK/personal.narc" --format csv -o "$WORK/all.csv")
echo "== morvane-cli peak memory (target for export: 20 MB)"
for row in "help (floor):$floor" "export json:$export_json" "export csv:$export_csv"; do
    name=${row%%:*}
    kb=${row##*:}
    awk -v name="$name" -v kb="$kb" -v floor="$floor" \
        'BEGIN { printf "%-14s %8.1f MB %8.2f x floor%s\n", name, kb / 1024, kb / floor,
                 (name ~ /^export/ ? (kb <= 20 * 1024 ? "  within" : "  OVER") : "") }'
done
exit "$status"
