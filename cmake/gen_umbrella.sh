#!/usr/bin/env bash
# Writes the umbrella headers orv/base.h and orv/kelvo.h: one include per public header of each
# library. Run it after adding or removing a public header (and after a merge conflict in one).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"

write_umbrella() { # <library> <umbrella file name> <what the comment calls it>
    local dir="$top/libSrc/$1/include/orv"
    {
        echo "// Every public header of the $3."
        echo "#pragma once"
        echo
        (cd "$dir" && find . -maxdepth 1 -name '*.h' ! -name "$2" | sed 's|^\./||' | LC_ALL=C sort) \
            | sed 's|.*|#include <orv/&>|'
    } > "$dir/$2"
}

write_umbrella base base.h "base library"
write_umbrella kelvo kelvo.h "GUI library"
