#!/usr/bin/env bash
# The layer check passes a tree whose includes only run downward and fails, naming file, line and
# include, on an upward include, an include of a folder on no floor and a file of such a folder.
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

mkdir -p "$tree"/{low,mid,high,tests,bench}
cat > "$tree/layers.txt" <<'LAYERS'
# a comment
low
mid
high
accessor high/Accessors.h
LAYERS
printf '#pragma once\n' > "$tree/low/A.h"
printf '#pragma once\n#include "low/A.h"\n' > "$tree/mid/B.h"
printf '#include "mid/B.h"\n#include "high/Accessors.h"\n' > "$tree/low/UsesAccessor.cpp"
printf '#include "high/Accessors.h"\n#include "mid/B.h"\n#include "low/A.h"\n#include <vector>\n' > "$tree/high/C.cpp"
printf '#pragma once\n' > "$tree/high/Accessors.h"
printf '#include "high/C.h"\n' > "$tree/tests/AnyTest.cpp"
printf '#include "high/C.h"\n' > "$tree/bench/AnyBench.cpp"

# low/UsesAccessor.cpp includes mid/B.h: the one fault of the first tree.
if out=$("$check" "$tree" "$tree/layers.txt"); then fail "an upward include passed"; fi
[ "$out" = 'low/UsesAccessor.cpp:1: includes "mid/B.h" of floor 2 (mid) from floor 1 (low)' ] ||
    fail "unexpected report: $out"

printf '#include "high/Accessors.h"\n' > "$tree/low/UsesAccessor.cpp"
out=$("$check" "$tree" "$tree/layers.txt") || fail "a downward tree failed: $out"
[ -z "$out" ] || fail "a downward tree reported: $out"

mkdir -p "$tree/stray"
printf '#include "low/A.h"\n' > "$tree/stray/D.cpp"
printf '#pragma once\n\n  #  include "stray/D.h"\n' > "$tree/mid/E.h"
if out=$("$check" "$tree" "$tree/layers.txt"); then fail "a folder on no floor passed"; fi
grep -qx 'stray/D.cpp: its folder "stray" is on no floor of .*layers.txt' <<<"$out" || fail "no report of stray/: $out"
grep -qx 'mid/E.h:3: includes "stray/D.h", whose folder is on no floor' <<<"$out" || fail "no report of mid/E.h: $out"
echo "check-layers: all cases passed"
