#!/usr/bin/env bash
# The literal check passes ASCII literals, escapes, comments in any text and prefixed literals, and
# fails, naming file, line and column, on a UTF-8 byte inside a plain string or character literal.
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

cat > "$tree/Good.cpp" <<'SOURCE'
// A comment may say "Å" and µm.
/* So may "Å" here, */ const char* a = "\xC5";
const char16_t b = u'Å';
const char* c = R"(plain)";
const long d = 1'000'000;
const char e = '\'';
SOURCE
out=$("$check" "$tree/Good.cpp") || fail "a clean file failed: $out"

printf 'const char* unit = "nm";\nconst char* angstrom = "\xc3\x85";\n' > "$tree/Bad.cpp"
if out=$("$check" "$tree/Bad.cpp"); then fail "a UTF-8 literal passed"; fi
grep -q "^$tree/Bad.cpp:2:25: " <<<"$out" || fail "unexpected report: $out"

printf "const char sign = '\xb5';\n" > "$tree/BadChar.cpp"
if out=$("$check" "$tree/BadChar.cpp"); then fail "a byte in a character literal passed"; fi
echo "check-literals: all cases passed"
