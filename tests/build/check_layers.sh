#!/usr/bin/env bash
# The second library's folders build on each other in one order; a folder
# includes only itself and the folders below it.
set -euo pipefail
src=$1/libtkdrx
declare -A below=(
  [misc]="misc"
  [uart]="misc uart"
  [printer]="misc uart printer"
  [xml]="misc uart printer xml"
  [config]="misc config"
  [fiscal]="misc uart printer xml fiscal"
  [api]="misc uart printer xml fiscal config api"
)
status=0
for d in "${!below[@]}"; do
  [ -d "$src/$d" ] || continue
  while IFS= read -r line; do
    inc=$(sed -E 's/.*#include "([a-z]+)\/.*/\1/' <<<"${line#*:}")
    case " ${below[$d]} " in
      *" $inc "*) ;;
      *) echo "$d includes $inc: $line"; status=1 ;;
    esac
  done < <(grep -rnE '#include "(misc|uart|printer|xml|fiscal|config|api)/' "$src/$d" || true)
done
exit $status
