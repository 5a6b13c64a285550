# Sourced by the benchmark scripts.
# Best wall time of three runs of a command, in seconds, after one run that warms the cache.
best() {
  "$@" >/dev/null 2>&1
  local best_time=""
  for _ in 1 2 3; do
    local start end t
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc)
    if [ -z "$best_time" ] || [ "$(echo "$t < $best_time" | bc)" = 1 ]; then best_time=$t; fi
  done
  printf '%.3f' "$best_time"
}

# Median wall time of five runs of a command, in seconds, after one run that warms the cache.
median() {
  "$@" >/dev/null 2>&1
  local times=()
  for _ in 1 2 3 4 5; do
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    times+=("$(echo "$end - $start" | bc)")
  done
  printf '%s\n' "${times[@]}" | sort -g | sed -n 3p | xargs printf '%.3f'
}
