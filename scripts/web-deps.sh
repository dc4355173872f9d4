#!/bin/sh
# Builds the libraries the web build links (SDL2, zlib, libpng, libjpeg,
# FreeType, mpg123, pugixml) with emcc, from Debian's own source packages at
# the versions Debian 12 ships. The emscripten package carries none of them,
# and its "ports" would fetch them from the internet, which the build never does.
#
#   scripts/web-deps.sh PREFIX
#
# Installs static libraries and headers into PREFIX (lib/, include/); the
# unpacked sources stay in PREFIX/src. A library already installed at its
# pinned version is not built again. Needs apt-get source: deb-src entries for
# the mirror the machine already uses are added when missing (as root).
set -eu

prefix=${1:?usage: web-deps.sh PREFIX}
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
src="$prefix/src"
jobs=${JOBS:-4}
mkdir -p "$src" "$prefix/lib" "$prefix/include"

# Source package, pinned version (Debian 12, the versions of the -dev packages
# the desktop build links). When the mirror has replaced a version by a newer
# Debian revision of the same upstream release (a security update), that
# revision is taken and named in the output; another upstream release never is.
pins="
libsdl2 2.26.5+dfsg-1
zlib 1:1.2.13.dfsg-1
libpng1.6 1.6.39-2+deb12u4
libjpeg-turbo 1:2.1.5-2
freetype 2.12.1+dfsg-5+deb12u4
mpg123 1.31.2-1+deb12u1
pugixml 1.13-0.2
"

# emcc's JavaScript optimiser loads Debian's node-acorn from /usr/share/nodejs,
# where a Node.js from outside Debian does not look by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
command -v emcc >/dev/null || { echo "web-deps: emcc not found (apt-get install emscripten)" >&2; exit 1; }

# --- deb-src for the same mirror ---------------------------------------------
enable_deb_src() {
    if ! command -v dpkg-source >/dev/null; then
        apt-get install -y dpkg-dev
    fi
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        grep -q '^Types:.*deb-src' "$f" && return 0
    done
    if [ -f /etc/apt/sources.list ] && grep -q '^deb-src ' /etc/apt/sources.list; then return 0; fi
    [ "$(id -u)" = 0 ] || { echo "web-deps: deb-src entries are missing; run as root to add them" >&2; exit 1; }
    out=/etc/apt/sources.list.d/web-deps-src.sources
    : > "$out.new"
    # The machine's own deb822 entries for Debian, as deb-src.
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        grep -q 'debian' "$f" || continue
        sed -e 's/^Types:.*/Types: deb-src/' "$f" >> "$out.new"
        echo >> "$out.new"
    done
    # One-line entries, if the machine uses those.
    if [ -f /etc/apt/sources.list ]; then
        grep '^deb ' /etc/apt/sources.list | grep debian | sed 's/^deb /deb-src /' > /etc/apt/sources.list.d/web-deps-src.list || true
    fi
    if [ -s "$out.new" ]; then mv "$out.new" "$out"; else rm -f "$out.new"; fi
    apt-get update
}

fetch() {  # fetch <source package> <version>: unpacks into $src/<package>, prints the folder
    pkg=$1
    ver=$2
    dir="$src/$pkg"
    if [ -f "$dir/.version" ] && [ "$(cat "$dir/.version")" = "$ver" ]; then
        echo "$dir"
        return
    fi
    rm -rf "$dir" "$src/.fetch-$pkg"
    mkdir -p "$src/.fetch-$pkg"
    (cd "$src/.fetch-$pkg" && apt-get source --only-source "$pkg=$ver" >&2)
    unpacked=$(find "$src/.fetch-$pkg" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    [ -n "$unpacked" ] || { echo "web-deps: apt-get source $pkg=$ver unpacked nothing" >&2; exit 1; }
    mv "$unpacked" "$dir"
    rm -rf "$src/.fetch-$pkg"
    echo "$ver" > "$dir/.version"
    echo "$dir"
}

built() {  # built <package> <version>: true when this version is installed already
    [ -f "$prefix/.built-$1" ] && [ "$(cat "$prefix/.built-$1")" = "$2" ]
}
mark() { echo "$2" > "$prefix/.built-$1"; }

upstream() { echo "$1" | sed -e 's/^[0-9]*://' -e 's/-[^-]*$//'; }

pin() {  # pin <package>: the pinned version, or the newest revision of its upstream release
    want=$(echo "$pins" | awk -v p="$1" '$1 == p { print $2 }')
    have=$(apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ { print $2 }' | sort -u)
    if [ -z "$have" ] || echo "$have" | grep -qxF "$want"; then
        echo "$want"
        return
    fi
    best=
    for v in $have; do
        [ "$(upstream "$v")" = "$(upstream "$want")" ] || continue
        if [ -z "$best" ] || dpkg --compare-versions "$v" gt "$best"; then best=$v; fi
    done
    if [ -z "$best" ]; then
        echo "web-deps: $1 $want is not on the mirror, nor another revision of $(upstream "$want")" >&2
        exit 1
    fi
    echo "web-deps: $1 $want replaced on the mirror by $best" >&2
    echo "$best"
}

# (emcmake's type-size checks misread wasm objects, so libjpeg-turbo is told
# the sizes of size_t and unsigned long outright: 4 bytes each on wasm32.)
# Common CMake settings: static, optimised, no install of programs or docs.
emcmake_build() {  # emcmake_build <source dir> <build dir> <targets ("" = all)> [cmake options...]
    s=$1
    b=$2
    t=$3
    shift 3
    rm -rf "$b"
    emcmake cmake -S "$s" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
    if [ -n "$t" ]; then
        # Only the libraries: install their files by hand, without the programs.
        cmake --build "$b" -j "$jobs" --target $t
    else
        cmake --build "$b" -j "$jobs"
        cmake --install "$b" >/dev/null
    fi
}

need_src=0
for p in $(echo "$pins" | awk 'NF { print $1 }'); do
    built "$p" "$(pin "$p")" || need_src=1
done
[ "$need_src" = 0 ] || enable_deb_src

# zlib: its own CMake builds a shared library too; the sources are compiled directly.
p=zlib v=$(pin zlib)
if ! built $p "$v"; then
    [ -n "$v" ] || exit 1
    d=$(fetch $p "$v")
    b="$src/build-$p"
    rm -rf "$b" && mkdir -p "$b"
    for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
        emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$d/$c.c" -o "$b/$c.o"
    done
    emar rcs "$prefix/lib/libz.a" "$b"/*.o
    cp "$d/zlib.h" "$prefix/include/"
    # As zlib's configure would: the headers then know unistd.h is there.
    sed 's|^#ifdef HAVE_UNISTD_H .*|#if 1|' "$d/zconf.h" > "$prefix/include/zconf.h"
    mark $p "$v"
fi

p=libpng1.6 v=$(pin libpng1.6)
if ! built $p "$v"; then
    [ -n "$v" ] || exit 1
    d=$(fetch $p "$v")
    emcmake_build "$d" "$src/build-$p" "" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
        -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON \
        -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"
    mark $p "$v"
fi

p=libjpeg-turbo v=$(pin libjpeg-turbo)
if ! built $p "$v"; then
    [ -n "$v" ] || exit 1
    d=$(fetch $p "$v")
    emcmake_build "$d" "$src/build-$p" jpeg-static -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF \
        -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF -DCMAKE_INSTALL_LIBDIR=lib \
        -DHAVE_SIZE_T=1 -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=1 -DUNSIGNED_LONG=4
    cp "$src/build-$p/libjpeg.a" "$prefix/lib/"
    cp "$d/jpeglib.h" "$d/jmorecfg.h" "$d/jerror.h" "$src/build-$p/jconfig.h" "$prefix/include/"
    mark $p "$v"
fi

p=freetype v=$(pin freetype)
if ! built $p "$v"; then
    [ -n "$v" ] || exit 1
    d=$(fetch $p "$v")
    emcmake_build "$d" "$src/build-$p" "" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
        -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"
    mark $p "$v"
fi

p=pugixml v=$(pin pugixml)
if ! built $p "$v"; then
    [ -n "$v" ] || exit 1
    d=$(fetch $p "$v")
    emcmake_build "$d" "$src/build-$p" "" -DPUGIXML_BUILD_TESTS=OFF -DCMAKE_INSTALL_LIBDIR=lib
    mark $p "$v"
fi

# mpg123: only the decoding library, with the portable floating-point decoder,
# through the CMake port that the source carries (its configure script does not
# know emscripten as a host). That CMake file forgets to include CheckTypeSize,
# and the sizes of long and off_t on wasm32 are given outright, as above.
p=mpg123 v=$(pin mpg123)
if ! built $p "$v"; then
    [ -n "$v" ] || exit 1
    d=$(fetch $p "$v")
    b="$src/build-$p"
    cmake_root=$(cmake --system-information 2>/dev/null | awk -F'"' '/^CMAKE_ROOT / { print $2; exit }')
    emcmake_build "$d/ports/cmake" "$b" libmpg123 -DBUILD_LIBOUT123=OFF -DBUILD_PROGRAMS=OFF \
        -DCPU=generic_fpu -DNETWORK=OFF -DCMAKE_PROJECT_INCLUDE="$cmake_root/Modules/CheckTypeSize.cmake" \
        -DHAVE_SIZEOF_LONG=1 -DSIZEOF_LONG=4 -DHAVE_SIZEOF_OFF_T=1 -DSIZEOF_OFF_T=8
    cp "$b/src/libmpg123/libmpg123.a" "$prefix/lib/"
    cp "$b/src/libmpg123/mpg123.h" "$d/src/libmpg123/fmt123.h" "$prefix/include/"
    mark $p "$v"
fi

# SDL2: the emscripten video, input and audio backends only; no threads.
p=libsdl2 v=$(pin libsdl2)
if ! built $p "$v"; then
    [ -n "$v" ] || exit 1
    d=$(fetch $p "$v")
    emcmake_build "$d" "$src/build-$p" "" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
        -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF -DCMAKE_INSTALL_LIBDIR=lib
    mark $p "$v"
fi

# nlohmann's JSON reader is headers only, the same for every target: the copy
# from Debian's nlohmann-json3-dev, which the desktop build installs.
if [ -d /usr/include/nlohmann ]; then
    rm -rf "$prefix/include/nlohmann"
    cp -r /usr/include/nlohmann "$prefix/include/"
else
    echo "web-deps: /usr/include/nlohmann is missing (apt-get install nlohmann-json3-dev)" >&2
    exit 1
fi

echo "web-deps: libraries in $prefix"
