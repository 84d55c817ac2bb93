#!/usr/bin/env bash
# Reads the built program and checks that it carries the hardening the build asks for.
# Usage: ElfHardeningTest.sh PROGRAM SOURCE_DIR BINARY_DIR [fortify]
set -u
program=$1
source_dir=$2
binary_dir=$3
fortify=${4:-}

header=$(readelf -hW "$program") || exit 1
segments=$(readelf -lW "$program")
dynamic=$(readelf -dW "$program")
symbols=$(readelf --dyn-syms -W "$program")

failures=0
check() {  # check NAME CONDITION...
    local name=$1
    shift
    if "$@"; then
        echo "ok   $name"
    else
        echo "FAIL $name"
        failures=$((failures + 1))
    fi
}
has() { grep -qE "$2" <<<"$1"; }

check "position-independent executable (type DYN)" has "$header" '^ *Type: +DYN '
check "PIE flag" has "$dynamic" '\(FLAGS_1\) +Flags:.* PIE'
check "relocations read-only after start (GNU_RELRO)" has "$segments" '^ *GNU_RELRO '
check "symbols bound at start (BIND_NOW)" has "$dynamic" '\(FLAGS\) +.*BIND_NOW'
check "symbols bound at start (FLAGS_1 NOW)" has "$dynamic" '\(FLAGS_1\) +Flags:.* NOW'
check "stack not executable (GNU_STACK without E)" \
    has "$segments" '^ *GNU_STACK( +0x[0-9a-f]+){5} +RW +0x'
check "stack canaries (__stack_chk_fail)" has "$symbols" ' __stack_chk_fail'
if [ "$fortify" = fortify ]; then
    check "fortified C library calls (__*_chk)" \
        has "$(grep -v __stack_chk_fail <<<"$symbols")" ' __[a-z0-9_]+_chk(@|$)'
fi

# GCC records each unit's code generation flags in its debug information: every unit
# built from this project's sources must have been compiled with the protections. A
# reproducible build maps the source and build folders away, so its units are named
# relative to them; a unit of the system's (the C library's start files, say) keeps
# its absolute path.
units=$(readelf --debug-dump=info --dwarf-depth=1 "$program" 2>/dev/null |
    awk '/DW_AT_producer/ { sub(/.*\): /, ""); producer = $0 }
         /DW_AT_name/ { sub(/.*\): /, ""); print $0 "\t" producer }' |
    grep -E "^(($source_dir|$binary_dir)/|[^/<])")
if [ -z "$units" ]; then
    # The trees this test runs in build with debug information; without it nothing
    # here could tell whether a unit lacks the protections, and that is no pass.
    check "debug information names the units of our own" false
else
    echo "     $(wc -l <<<"$units") units of our own in the debug information"
    for flag in -fstack-protector-strong -fstack-clash-protection -fcf-protection; do
        missing=$(grep -vE -- "\t.* $flag( |=|$)" <<<"$units" | cut -f1)
        check "every unit built with $flag" test -z "$missing"
        [ -n "$missing" ] && sed 's/^/    without it: /' <<<"$missing"
    done
fi
exit $((failures > 0))
