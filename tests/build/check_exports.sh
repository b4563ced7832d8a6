#!/usr/bin/env bash
# Compares the dynamic symbols a library defines with the names it should export.
set -euo pipefail
lib=$1; expected=$2
actual=$(nm -D --defined-only "$lib" | awk '{print $NF}' | sort -u)
want=$(tr ' ' '\n' <<<"$expected" | sed '/^$/d' | sort -u)
extra=$(comm -23 <(echo "$actual") <(echo "$want"))
missing=$(comm -13 <(echo "$actual") <(echo "$want"))
status=0
if [ -n "$extra" ]; then echo "exported but not in the public header:"; echo "$extra"; status=1; fi
if [ -n "$missing" ]; then echo "declared in the public header but not defined:"; echo "$missing"; status=1; fi
[ $status -eq 0 ] && echo "$(wc -l <<<"$want") exports as declared"
exit $status
