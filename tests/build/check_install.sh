#!/usr/bin/env bash
# cmake --install lays out what an application needs, and a consumer finds
# both libraries through the CMake package and through pkg-config.
set -euo pipefail
build=$1; src=$2
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
cmake --install "$build" --prefix "$dest/usr" >/dev/null
lib=$(ls -d "$dest"/usr/lib* | head -1)
for f in include/KV410DLL.h include/TKDRX.h; do
  [ -f "$dest/usr/$f" ] || { echo "missing $f"; exit 1; }
done
for n in libKV410DLL.so libKV410DLL.so.1 libTKDRX.so libKV410.so libTarvikImp.so; do
  [ -e "$lib/$n" ] || { echo "missing $n"; ls -l "$lib"; exit 1; }
done
[ "$(readlink -f "$lib/libKV410.so")" = "$(readlink -f "$lib/libTKDRX.so")" ] || { echo "libKV410.so is not libTKDRX.so"; exit 1; }

mkdir -p "$dest/consumer"
cat >"$dest/consumer/CMakeLists.txt" <<'CM'
cmake_minimum_required(VERSION 3.16)
project(consumer C)
find_package(KV410Toolkit REQUIRED)
add_executable(consumer main.c)
target_link_libraries(consumer KV410Toolkit::KV410DLL KV410Toolkit::TKDRX)
CM
cat >"$dest/consumer/main.c" <<'C'
/* The NFC-e entry's flag is a bool in the first header, an int in the second. */
#define KV410_iImprimirXML_NFCe KV410_iImprimirXML_NFCe_KV410DLL
#include <KV410DLL.h>
#undef KV410_iImprimirXML_NFCe
#include <TKDRX.h>
int main(void) { return KV410_regModoGaveta() == 1 ? 0 : 1; }
C
flags=()
[ -n "${KV_INSTALL_TEST_FLAGS:-}" ] && flags=(-DCMAKE_C_FLAGS="$KV_INSTALL_TEST_FLAGS" -DCMAKE_EXE_LINKER_FLAGS="$KV_INSTALL_TEST_FLAGS")
cmake -S "$dest/consumer" -B "$dest/consumer/build" -DCMAKE_PREFIX_PATH="$dest/usr" "${flags[@]}" >/dev/null
cmake --build "$dest/consumer/build" >/dev/null
(cd "$dest" && LD_LIBRARY_PATH="$lib" "$dest/consumer/build/consumer")

# pkg-config: a C program compiled and linked with nothing but what the .pc
# files give, from an install moved away from where it was made.
moved="$dest/moved"
mv "$dest/usr" "$moved"
lib=${lib/$dest\/usr/$moved}
pcdir=$(dirname "$(find "$moved" -name kv410dll.pc | head -1)")
pc=$(PKG_CONFIG_PATH="$pcdir" pkg-config --libs --cflags kv410dll tkdrx)
grep -q -- "-lKV410DLL" <<<"$pc" && grep -q -- "-lTKDRX" <<<"$pc" || { echo "pkg-config gave: $pc"; exit 1; }
# shellcheck disable=SC2086
cc ${KV_INSTALL_TEST_FLAGS:-} -o "$dest/pc-consumer" "$dest/consumer/main.c" $pc
(cd "$dest" && LD_LIBRARY_PATH="$lib" "$dest/pc-consumer") || { echo "pkg-config consumer failed"; exit 1; }
echo "installed and consumed"
