#!/usr/bin/env bash
# Side by side: the engine's search pipeline against ripgrep and grep on one folder, from the page
# cache, several rounds taken in turn; prints the median wall time of each and the ratios.
#   bench/compare_tools.sh BUILD_DIR FOLDER [ROUNDS] [THREADS]
# Needs the Debian packages ripgrep (rg) and grep. A large source tree makes a good folder, e.g.
# the Linux kernel source of the package linux-source unpacked from /usr/src.
set -euo pipefail
build="$1"
folder="$2"
rounds="${3:-5}"
threads="${4:-8}"
bench="$build/bench/orv_search_bench"
term1="spin_lock_irqsave"
term2="mutex_lock"

wall() { /usr/bin/time -f "%e" "$@" 2>&1 >/dev/null | tail -n 1; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

declare -A times
run() { # name, command...
    local name="$1"
    shift
    times[$name]+="$(wall "$@")"$'\n'
}

# Warm the page cache and check that every tool finds the same files.
cat_all() { find "$folder" -type f -print0 | xargs -0 cat > /dev/null; }
cat_all
ours_one=$("$bench" --dir "$folder" --hidden --threads "$threads" --query "$term1" --list | tail -n +2 | wc -l)
rg_one=$(rg -l --no-ignore --hidden -a -j"$threads" "$term1" "$folder" | wc -l)
echo "files with '$term1': engine $ours_one, rg $rg_one"

for ((i = 0; i < rounds; i++)); do
    run engine_one "$bench" --dir "$folder" --hidden --threads "$threads" --query "$term1"
    run rg_one rg -l --no-ignore --hidden -a -j"$threads" "$term1" "$folder"
    run grep_one grep -rl "$term1" "$folder"
    run engine_and "$bench" --dir "$folder" --hidden --threads "$threads" --scope file --query "$term1 & $term2"
    run rg_and bash -c "rg -l -0 --no-ignore --hidden -a -j$threads '$term1' '$folder' | xargs -0 rg -l --no-ignore --hidden -a -j$threads '$term2'"
done

for name in engine_one rg_one grep_one engine_and rg_and; do
    m=$(printf '%s' "${times[$name]}" | median)
    printf '%-11s median %s s\n' "$name" "$m"
    eval "med_$name=$m"
done
awk -v e="$med_engine_one" -v r="$med_rg_one" -v g="$med_grep_one" -v ea="$med_engine_and" -v ra="$med_rg_and" \
    'BEGIN { printf "one term: engine/rg %.2f, grep/engine %.2f; two terms: engine/(rg | rg) %.2f\n", e / r, g / e, ea / ra }'
