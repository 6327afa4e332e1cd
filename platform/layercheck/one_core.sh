#!/usr/bin/env bash
# one_core.sh NM CORE LIB...: fails when a LIB defines (strongly) a symbol
# that the shared library CORE defines, i.e. when it holds a copy of CORE.
set -euo pipefail
nm=$1 core=$2
shift 2
# The dynamic symbols a library defines itself; weak ones (inline functions,
# template instances) may legitimately appear in several libraries.
defined() {
  "$nm" -D --defined-only "$1" | awk '$2 ~ /^[TDBR]$/ && $3 !~ /^(_init|_fini|_edata|_end|__bss_start)$/ { print $3 }' | sort -u
}
coreSymbols=$(defined "$core")
if [[ -z $coreSymbols ]]; then
  echo "$core defines no symbols"
  exit 1
fi
status=0
for lib in "$@"; do
  copies=$(comm -12 <(echo "$coreSymbols") <(defined "$lib"))
  if [[ -n $copies ]]; then
    echo "$lib defines $(wc -l <<<"$copies") symbols of $core, e.g.:"
    head -5 <<<"$copies"
    status=1
  fi
done
exit $status
