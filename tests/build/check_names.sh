#!/usr/bin/env bash
# The first library loads the second as libTKDRX.so and libTarvikImp.so, and the
# second's soname is libKV410.so: all three must reach the same library.
set -euo pipefail
dir=$1
real=$(readlink -f "$dir/libTKDRX.so")
for n in libTKDRX.so libKV410.so libTarvikImp.so; do
  [ "$(readlink -f "$dir/$n")" = "$real" ] || { echo "$n does not resolve to $real"; exit 1; }
done
soname=$(objdump -p "$real" | awk '/SONAME/{print $2}')
[ "$soname" = "libKV410.so" ] || { echo "soname is '$soname'"; exit 1; }
first=$(objdump -p "$dir/libKV410DLL.so" | awk '/SONAME/{print $2}')
[ "$first" = "libKV410DLL.so.1" ] || { echo "first library soname is '$first'"; exit 1; }
echo "library names resolve"
