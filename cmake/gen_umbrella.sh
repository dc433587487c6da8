#!/usr/bin/env bash
# Writes libSrc/base/include/orv/base.h: one include per public header of the base library.
# Run it after adding or removing a public header (and after a merge conflict in base.h).
set -euo pipefail
dir="$(cd "$(dirname "$0")/.." && pwd)/libSrc/base/include/orv"
{
    echo "// Every public header of the base library."
    echo "#pragma once"
    echo
    (cd "$dir" && find . -maxdepth 1 -name '*.h' ! -name base.h | sed 's|^\./||' | LC_ALL=C sort) \
        | sed 's|.*|#include <orv/&>|'
} > "$dir/base.h"
