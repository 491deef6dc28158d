#!/bin/bash
# The resource compiler's warnings fail the build (cmake/windres-strict): a
# second resource of the same type, id and language, and an id macro given
# two values, each fail and leave no object behind; a clean script compiles.
# Usage: windres_strict_test.sh WINDRES WORK_FOLDER
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
strict="$here/../../cmake/windres-strict"
windres="$1"
dir="$2"
mkdir -p "$dir"
cp "$here/../../res/orvanta.ico" "$dir/a.ico"
printf '1 ICON "a.ico"\n2 ICON "a.ico"\n' >"$dir/clean.rc"
printf '1 ICON "a.ico"\n1 ICON "a.ico"\n' >"$dir/duplicate.rc"
printf '#define ID_A 1\n#define ID_A 2\nID_A ICON "a.ico"\n' >"$dir/redefined.rc"
failed=0
run() { (cd "$dir" && "$strict" "$windres" -O coff "$1.rc" "$1.o" 2>&1); }
rm -f "$dir"/*.o
if ! run clean >/dev/null || [ ! -s "$dir/clean.o" ]; then
    echo "FAILED: a clean script did not compile"
    failed=1
fi
for name in duplicate redefined; do
    out="$(run $name)"
    rc=$?
    if [ $rc = 0 ] || [ -e "$dir/$name.o" ]; then
        echo "FAILED: $name.rc compiled (status $rc) with: $out"
        failed=1
    fi
done
[ $failed = 0 ] && echo "passed: warnings of the resource compiler fail the compile"
exit $failed
