#!/usr/bin/env bash
# The failure summary names each failed test with the lines that tell why (a failed case and its
# message, a sanitizer report with its first frames), and leaves out the passing tests.
set -euo pipefail
summarise=$1
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
mkdir -p "$build/Testing/Temporary"
cat > "$build/Testing/Temporary/LastTest.log" <<'LOG'
1/3 Test: alpha_tests_0
Output:
[ RUN      ] Alpha.Passes
[       OK ] Alpha.Passes (0 ms)
<end of output>
2/3 Test: alpha_tests_1
Output:
[ RUN      ] Alpha.Breaks
alpha.cpp:12: Failure
Expected equality of these values:
  2
  3
[  FAILED  ] Alpha.Breaks (1 ms)
<end of output>
3/3 Test: beta_tests_1
Output:
[  PASSED  ] 4 tests.
==7==ERROR: LeakSanitizer: detected memory leaks
Direct leak of 8 byte(s) in 1 object(s) allocated from:
    #0 in operator new
    #1 in PostSomething somewhere.cpp:10
<end of output>
LOG
printf '2:alpha_tests_1\n3:beta_tests_1\n' > "$build/Testing/Temporary/LastTestsFailed.log"
out=$("$summarise" "$build")
for expected in "-- alpha_tests_1" "alpha.cpp:12: Failure" "  3" "[  FAILED  ] Alpha.Breaks" \
    "-- beta_tests_1" "ERROR: LeakSanitizer: detected memory leaks" "PostSomething somewhere.cpp:10"; do
    grep -qF -- "$expected" <<<"$out" || fail "the summary lacks: $expected"
done
for unexpected in "Alpha.Passes" "alpha_tests_0"; do
    grep -qF -- "$unexpected" <<<"$out" && fail "the summary holds a passing test's line: $unexpected"
done
rm "$build/Testing/Temporary/LastTestsFailed.log"
[ -z "$("$summarise" "$build")" ] || fail "a run without failures was summarised"
echo "passed"
