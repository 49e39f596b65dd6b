# The paired wall-time measure that bench/figures and bench/compare share,
# for sourcing.

# elapsed PROGRAM: the microseconds of one run of PROGRAM in the current
# directory.
elapsed() {
  local start=$EPOCHREALTIME
  "$1" >/dev/null
  local end=$EPOCHREALTIME
  echo $((${end/./} - ${start/./}))
}

# paired_runs A B PAIRS: PAIRS lines "a b" of the two programs' times, each
# pair run in the other order from the last, so that the machine's changing
# pace falls on both alike.
paired_runs() {
  local a b i
  for ((i = 0; i < $3; ++i)); do
    if ((i % 2 == 0)); then
      a=$(elapsed "$1")
      b=$(elapsed "$2")
    else
      b=$(elapsed "$2")
      a=$(elapsed "$1")
    fi
    echo "$a $b"
  done
}

# An awk function, median(v, n), of the values v[1] to v[n], which it sorts.
# shellcheck disable=SC2034  # used by the scripts that source this file
median_awk='
  function median(v, n,   i, j, t) {
    for (i = 2; i <= n; ++i) for (j = i; j > 1 && v[j - 1] > v[j]; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }'
