#!/usr/bin/env bash
# Installs the build folder given into a staging folder and checks what an integrator gets: the files,
# the core's versioned name, the installed rovan command, a C host built against the installed headers
# through pkg-config and a C++ host built through find_package(rovan), both loading the installed plug-in.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
prefix=$stage/opt/rovan

cmake --install "$build" --prefix "$prefix" >/dev/null
libdir=$(ls -d "$prefix"/lib*/ | head -n 1)
for f in bin/kalvor bin/rovan include/rovan/ItfRovan.h include/rovan/ItfKalvor.h include/rovan/ItfCommon.h; do
  [ -e "$prefix/$f" ] || { echo "install: $f missing" >&2; exit 1; }
done
for f in librovan.so libmotore.so pkgconfig/rovan.pc cmake/rovan/rovanConfig.cmake; do
  [ -e "$libdir/$f" ] || { echo "install: $f missing from $libdir" >&2; exit 1; }
done
soname=$(readelf -d "$libdir"/librovan_core.so.* | sed -n 's/.*SONAME.*\[\(.*\)\]/\1/p' | head -n 1)
[[ $soname =~ ^librovan_core\.so\.[0-9]+$ ]] || { echo "install: core SONAME '$soname'" >&2; exit 1; }

# Nothing from the source or build tree: the programs and hosts see the staging folder only.
"$prefix/bin/rovan" sample "$stage/listino.sqlite" --items 200 >/dev/null
"$prefix/bin/kalvor" --listino "$stage/listino.sqlite" tree >/dev/null

export PKG_CONFIG_PATH=$libdir/pkgconfig
cc -std=c11 -Wall -Wextra -Werror $(pkg-config --cflags rovan) "$here/c_host.c" -o "$stage/c_host" \
   $(pkg-config --libs rovan)
"$stage/c_host" "$(pkg-config --variable=plugin rovan)" "$stage/listino.sqlite"

cmake -S "$here/cxx_host" -B "$stage/cxx" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$stage/cxx" >/dev/null
"$stage/cxx/cxx_host" "$stage/listino.sqlite"
echo "install: checked in $prefix"
