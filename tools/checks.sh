# Shell checks that count like GoogleTest cases, for the package tests.
# Source it after setting $results (the folder for checks.log and reports).

checks=0
check_failures=()

check() {  # description, command...
  local what=$1; shift
  checks=$((checks + 1))
  echo "== $what" >>"$results/checks.log"
  if "$@" >>"$results/checks.log" 2>&1; then return 0; fi
  check_failures+=("$what")
  echo "FAILED: $what" >&2
  return 1
}

# The checks run so far as a GoogleTest-style report: file, suite name.
write_checks_report() {
  {
    echo "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    echo "<testsuites tests=\"$checks\" failures=\"${#check_failures[@]}\" errors=\"0\" disabled=\"0\" name=\"$2\">"
    for what in "${check_failures[@]}"; do echo "  <failure message=\"$what\"/>"; done
    echo "</testsuites>"
  } >"$1"
}

# Sets $passed and $failed from every report in $results.
count_reports() {
  passed=0
  failed=0
  local xml line t f e
  for xml in "$results"/*.xml; do
    line=$(grep -m1 '<testsuites' "$xml")
    t=$(sed -n 's/.* tests="\([0-9]*\)".*/\1/p' <<<"$line")
    f=$(sed -n 's/.* failures="\([0-9]*\)".*/\1/p' <<<"$line")
    e=$(sed -n 's/.* errors="\([0-9]*\)".*/\1/p' <<<"$line")
    passed=$((passed + ${t:-0} - ${f:-0} - ${e:-0}))
    failed=$((failed + ${f:-0} + ${e:-0}))
  done
}
