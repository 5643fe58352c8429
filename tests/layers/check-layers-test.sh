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

# The engine's floors as the program has them: the board below the control units below the
# acquisition below the face's windows. An include from the board up to the acquisition, and one
# from the acquisition up to a window of the face, are named each with its file, line and include.
engine=$(mktemp -d)
trap 'rm -rf "$tree" "$engine"' EXIT
mkdir -p "$engine"/{dsp,devices,acquisition,console}
printf 'dsp\ndevices\nacquisition\nconsole\n' > "$engine/layers.txt"
printf '#pragma once\n' > "$engine/dsp/Dsp.h"
printf '#pragma once\n#include "dsp/Dsp.h"\n' > "$engine/devices/Electronics.h"
printf '#pragma once\n#include "devices/Electronics.h"\n' > "$engine/acquisition/Micro.h"
printf '#pragma once\n#include "acquisition/Micro.h"\n' > "$engine/console/MainDAFrame.h"
out=$("$check" "$engine" "$engine/layers.txt") || fail "the engine's downward tree failed: $out"
printf '#include "dsp/Dsp.h"\n#include "acquisition/Micro.h"\n' > "$engine/dsp/Dsp.cpp"
printf '#include "acquisition/Micro.h"\n\n#include "console/MainDAFrame.h"\n' > "$engine/acquisition/Micro.cpp"
if out=$("$check" "$engine" "$engine/layers.txt"); then fail "upward includes of the engine passed"; fi
grep -qx 'dsp/Dsp.cpp:2: includes "acquisition/Micro.h" of floor 3 (acquisition) from floor 1 (dsp)' <<<"$out" ||
    fail "no report of the board's include: $out"
grep -qx 'acquisition/Micro.cpp:3: includes "console/MainDAFrame.h" of floor 4 (console) from floor 3 (acquisition)' <<<"$out" ||
    fail "no report of the acquisition's include: $out"
echo "check-layers: all cases passed"
