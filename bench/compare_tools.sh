#!/usr/bin/env bash
# Side by side: the engine's search pipeline against ripgrep and grep on one folder, from the page
# cache, several rounds taken in turn; prints the median wall time of each, the ratios and the
# floor: every file read once by cat from as many processes as the engine has threads. Two term
# queries, then three regular expressions (the engine's --regex against rg and grep -P).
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
# A literal in front; one after a class; and none at all (the engine then looks for byte classes).
regexes=('spin_lock_irq(save|restore)\(&[a-z_]+->lock\b' '^static int [a-z_0-9]+_probe\(' \
    '[a-z]+_[a-z]+\d{3}x')

wall() { /usr/bin/time -f "%e" "$@" 2>&1 >/dev/null | tail -n 1; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

declare -A times
declare -A loads
run() { # name, command...
    local name="$1"
    shift
    times[$name]+="$(wall "$@")"$'\n'
}

# Warm the page cache and check that every tool finds the same files.
cat_all() { find "$folder" -type f -print0 | xargs -0 cat > /dev/null; }
cat_all
# (grep -r does not follow links to files, the engine and rg -L do: such files may differ.)
same() { # name, engine list, other list
    local diff
    diff=$(comm -3 <(printf '%s\n' "$2" | LC_ALL=C sort) <(printf '%s\n' "$3" | LC_ALL=C sort) | wc -l)
    echo "$1: engine $(printf '%s\n' "$2" | grep -c .) files, $(printf '%s\n' "$3" | grep -c .) files, $diff differ"
}
same "'$term1' against grep -rl" \
    "$("$bench" --dir "$folder" --hidden --threads "$threads" --query "$term1" --list | tail -n +2)" \
    "$(grep -rl "$term1" "$folder")"
same "'$term1 & $term2' (file scope) against grep -rl | grep -l" \
    "$("$bench" --dir "$folder" --hidden --threads "$threads" --scope file --query "$term1 & $term2" --list | tail -n +2)" \
    "$(grep -rlZ "$term1" "$folder" | xargs -0 grep -l "$term2")"

for ((k = 0; k < ${#regexes[@]}; k++)); do
    same "regex '${regexes[$k]}' against grep -rlP" \
        "$("$bench" --dir "$folder" --hidden --threads "$threads" --regex --query "${regexes[$k]}" --list | tail -n +2)" \
        "$(grep -rlP "${regexes[$k]}" "$folder")"
done

load() { cut -d ' ' -f 1 /proc/loadavg; }
echo "load before: $(cut -d ' ' -f 1-3 /proc/loadavg) on $(nproc) cores"
for ((i = 0; i < rounds; i++)); do
    echo "round $((i + 1)): load $(load)"
    run floor bash -c "find '$folder' -type f -print0 | xargs -0 -P$threads -n 1000 cat > /dev/null"
    run engine_one "$bench" --dir "$folder" --hidden --threads "$threads" --query "$term1"
    run rg_one rg -l --no-ignore --hidden -a -j"$threads" "$term1" "$folder"
    run grep_one grep -rl "$term1" "$folder"
    run engine_and "$bench" --dir "$folder" --hidden --threads "$threads" --scope file --query "$term1 & $term2"
    run rg_and bash -c "rg -l -0 --no-ignore --hidden -a -j$threads '$term1' '$folder' | xargs -0 rg -l --no-ignore --hidden -a -j$threads '$term2'"
    for ((k = 0; k < ${#regexes[@]}; k++)); do
        loads[rx$k]+="$(load) "
        run engine_rx$k "$bench" --dir "$folder" --hidden --threads "$threads" --regex --query "${regexes[$k]}"
        run rg_rx$k rg -l --no-ignore --hidden -a -j"$threads" "${regexes[$k]}" "$folder"
        run grep_rx$k grep -rlP "${regexes[$k]}" "$folder"
    done
done

echo "load after: $(cut -d ' ' -f 1-3 /proc/loadavg)"
names=(floor engine_one rg_one grep_one engine_and rg_and)
for ((k = 0; k < ${#regexes[@]}; k++)); do names+=(engine_rx$k rg_rx$k grep_rx$k); done
for name in "${names[@]}"; do
    m=$(printf '%s' "${times[$name]}" | median)
    printf '%-11s median %s s\n' "$name" "$m"
    eval "med_$name=$m"
done
awk -v e="$med_engine_one" -v r="$med_rg_one" -v g="$med_grep_one" -v ea="$med_engine_and" -v ra="$med_rg_and" \
    -v f="$med_floor" \
    'BEGIN { printf "one term: engine/rg %.2f, grep/engine %.2f; two terms: engine/(rg | rg) %.2f\n", e / r, g / e, ea / ra;
             printf "floor (cat): %.2f s; engine/floor: one term %.2f, two terms %.2f\n", f, e / f, ea / f }'
for ((k = 0; k < ${#regexes[@]}; k++)); do
    eval "e=\$med_engine_rx$k r=\$med_rg_rx$k g=\$med_grep_rx$k"
    # (The pattern through the environment: awk would read its backslashes as escapes.)
    pattern="${regexes[$k]}" awk -v e="$e" -v r="$r" -v g="$g" -v l="${loads[rx$k]% }" \
        'BEGIN { printf "regex %s: engine %.2f s, rg %.2f s, grep -P %.2f s; engine/rg %.2f, grep/engine %.2f (load %s)\n", ENVIRON["pattern"], e, r, g, e / r, g / e, l }'
done
