#!/usr/bin/env bash
# The installed library in a prefix of its own: the example built against the
# CMake package (shared and static) and with pkg-config, each run and giving
# ddsolve's results; the versioned SONAME; the Python package importable
# from its place under the prefix.
# Arguments: cmake, the build folder, the source folder, the Python
# interpreter (empty: no module), extra compiler flags (the sanitizers');
# DD_PYTHON_ENVIRONMENT, settings the interpreter runs with.
set -euo pipefail
cmake=$1 build=$2 source=$3 python=$4 flags=$5
prefix=$(mktemp -d /tmp/ddsolve-library-XXXXXX)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" >"$prefix/install.log" || { cat "$prefix/install.log"; fail install; }
[ -f "$prefix/include/ddsolve/ddsolve.h" ] || fail "no header"
soname=$(readelf -d "$prefix/lib/libddsolve.so" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
[ "$soname" = libddsolve.so.1 ] && [ -e "$prefix/lib/$soname" ] || fail "SONAME '$soname'"
[ -f "$prefix/lib/libddsolve.a" ] || fail "no static library"

deal="N:QJ654..96.AT9874 A9.762.AQJT32.KQ T832.AKJ3.K.J652 K7.QT9854.8754.3"
# What the example prints, from ddsolve's own lines for the deal.
table=$(printf '[Deal "%s"]\n' "$deal" | "$build/ddsolve" --table --no-time --leader W --trumps S -)
cards=$(printf '[Deal "%s"]\n' "$deal" | "$build/ddsolve" --cards --no-time --leader W --trumps S -)
expected=$(for p in N E S W; do
    nt=$(tr ' ' '\n' <<<"$table" | sed -n "s/^$p\.NT=//p")
    s=$(tr ' ' '\n' <<<"$table" | sed -n "s/^$p\.S=//p")
    echo "$p NT=$nt S=$s"
done
sed 's/.*cards=//; s/,/ /g; s/$/ /' <<<"$cards")

"$cmake" -S "$source/examples" -B "$prefix/example" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="$flags" >"$prefix/example.log" 2>&1 &&
    "$cmake" --build "$prefix/example" >>"$prefix/example.log" 2>&1 || { cat "$prefix/example.log"; fail "example build"; }
ldd "$prefix/example/deal_table" | grep -q "$prefix/lib/libddsolve.so.1" || fail "the example does not load the installed library"
for program in deal_table deal_table_static; do
    [ "$("$prefix/example/$program" "$deal")" = "$expected" ] || fail "$program printed: $("$prefix/example/$program" "$deal")"
done
bad="N:AK.. QJ... T9... 87..."
refused=$("$prefix/example/deal_table" "$bad" 2>&1) && fail "a bad deal passed"
reason=$(printf '[Deal "%s"]\n' "$bad" | { "$build/ddsolve" --count --no-time --leader W --trumps S - || true; } | sed 's/ input_line=.*//')
[ "$refused" = "$reason" ] || fail "a bad deal gave '$refused', ddsolve '$reason'"

export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
# shellcheck disable=SC2046,SC2086
g++ $flags -o "$prefix/by_pkg_config" "$source/examples/deal_table.cpp" $(pkg-config --cflags --libs ddsolve) \
    -Wl,-rpath,"$prefix/lib" || fail "pkg-config build"
[ "$("$prefix/by_pkg_config" "$deal")" = "$expected" ] || fail "the pkg-config build printed otherwise"

# The README's example, as written.
awk '/^## Use from C\+\+/ { on = 1; next } on && /^    / { print substr($0, 5); found = 1; next }
     on && found && /^[^ ]/ { exit }' "$source/README.md" >"$prefix/use.cpp"
# shellcheck disable=SC2046,SC2086
g++ $flags -std=c++20 -o "$prefix/use" "$prefix/use.cpp" $(pkg-config --cflags --libs ddsolve) \
    -Wl,-rpath,"$prefix/lib" || fail "the README's example does not build"
north_nt=$(tr ' ' '\n' <<<"$table" | sed -n 's/^N\.NT=//p')
"$prefix/use" | grep -qx "North in NT: $north_nt" || fail "the README's example printed: $("$prefix/use")"

if [ -n "$python" ]; then
    module=$(find "$prefix" -path '*/ddsolve/__init__.py')
    [ -n "$module" ] && [ -f "$(dirname "$module")/__init__.pyi" ] || fail "no Python package under the prefix"
    # shellcheck disable=SC2086
    found=$(cd / && env PYTHONPATH="$(dirname "$(dirname "$module")")" ${DD_PYTHON_ENVIRONMENT:-} "$python" -c \
        'import ddsolve; print(ddsolve.__file__, ddsolve.table(ddsolve.Deal.from_pbn("'"$deal"'"))["NT"]["W"])')
    [ "$found" = "$module $(tr ' ' '\n' <<<"$table" | sed -n 's/^W\.NT=//p')" ] || fail "installed module: $found"
fi
echo "the installed library works"
