#!/usr/bin/env bash
# The test runner reruns a program when only the leak checker's tracer failed after every case
# passed, up to five runs in all, and never otherwise: a failed case, a leak found or a fifth
# tracer failure fail.
set -euo pipefail
runner=$1
export ZOLT_RERUN_PAUSE=0
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

# A program that prints its lines of the given attempt (counted in a file) and exits with its code.
program() {
    cat > "$folder/$1" <<PROGRAM
#!/usr/bin/env bash
count=\$(cat "$folder/$1.count" 2>/dev/null || echo 0)
count=\$((count + 1))
echo "\$count" > "$folder/$1.count"
case "\$count" in
1) printf '%b' "$2"; exit $3 ;;
*) printf '%b' "$4"; exit $5 ;;
esac
PROGRAM
    chmod +x "$folder/$1"
}
passed='[  PASSED  ] 3 tests.\n'
tracer='Tracer caught signal 11\n==1==LeakSanitizer has encountered a fatal error.\n'

program flaky "$passed$tracer" 1 "$passed" 0
"$runner" "$folder/flaky" > /dev/null || fail "a tracer failure after passing cases was not run again"
[ "$(cat "$folder/flaky.count")" = 2 ] || fail "the program did not run twice"

program always "$passed$tracer" 1 "$passed$tracer" 1
if "$runner" "$folder/always" > /dev/null; then fail "a tracer failing at every run passed"; fi
[ "$(cat "$folder/always.count")" = 5 ] || fail "the program did not run five times"

program failed "[  FAILED  ] A.B\n$tracer" 1 "$passed" 0
if "$runner" "$folder/failed" > /dev/null; then fail "a failed case was run again"; fi
[ "$(cat "$folder/failed.count")" = 1 ] || fail "a failed case ran twice"

program leak "${passed}ERROR: LeakSanitizer: detected memory leaks\n$tracer" 1 "$passed" 0
if "$runner" "$folder/leak" > /dev/null; then fail "a leak was run again"; fi

program plain "$passed" 0 "" 1
"$runner" "$folder/plain" > /dev/null || fail "a passing program failed"
[ "$(cat "$folder/plain.count")" = 1 ] || fail "a passing program ran twice"
echo "run-test-program: all cases passed"
