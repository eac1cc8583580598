#!/usr/bin/env bash
# Builds the libraries the game links, for WebAssembly, from Debian's own source packages into
# build/web-deps/ (prefix/ holds the headers and static libraries; a stamp per library skips rebuilds).
# Nothing is fetched from anywhere but the machine's Debian archive: Emscripten's ports are never used.
# Usage: scripts/web-deps.sh [--jobs N]   (sourced by scripts/web-build.sh, or run on its own)
set -euo pipefail

WEB_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
WEB_DEPS="${WEB_DEPS:-$WEB_ROOT/build/web-deps}"
WEB_PREFIX="$WEB_DEPS/prefix"
WEB_JOBS="${WEB_JOBS:-$(nproc)}"
# The optimizer of Debian's emscripten finds acorn through Debian's node modules.
export NODE_PATH=/usr/share/nodejs
# Ports must never be fetched: an accidental -sUSE_SDL=2 is an error, not a download.
export EM_FROZEN_CACHE=1

WEB_TOOL_PACKAGES="emscripten node-acorn binaryen dpkg-dev cmake ninja-build make tcl python3 python3-fonttools python3-brotli fonts-dejavu-core"
# Source package names, one per library, in build order.
WEB_SOURCES="zlib libpng1.6 freetype libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer sqlite3 nlohmann-json3"

# Another install (unattended upgrades, a second build) may hold apt's lock: wait for it, up to 10 minutes.
WEB_APT=(apt-get -o DPkg::Lock::Timeout=600)

web_log() { echo "web-deps: $*"; }

web_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"
  elif command -v sudo >/dev/null 2>&1; then sudo "$@"
  else
    echo "web-deps: cannot run '$*' without root or sudo; run it as root and try again" >&2
    return 1
  fi
}

web_install_tools() {
  local missing=() p
  for p in $WEB_TOOL_PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  web_log "installing ${missing[*]}"
  web_as_root "${WEB_APT[@]}" update -qq
  web_as_root env DEBIAN_FRONTEND=noninteractive "${WEB_APT[@]}" install -y -qq "${missing[@]}"
}

# apt-get source needs deb-src entries; they are made for exactly the suites the machine's deb entries name
# (deb822 .sources files and one-line .list files alike), so sources match the installed binaries.
web_ensure_deb_src() {
  local files=() f
  [ -f /etc/apt/sources.list ] && files+=(/etc/apt/sources.list)
  for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do [ -f "$f" ] && files+=("$f"); done
  if [ ${#files[@]} -gt 0 ] && grep -qsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' "${files[@]}"; then
    return 0
  fi
  local out=/etc/apt/sources.list.d/zorvale-deb-src.sources
  web_log "adding deb-src entries for the machine's Debian suites in $out"
  local text
  text="$(python3 - "${files[@]}" <<'PY'
import re, sys
stanzas = []
for path in sys.argv[1:]:
    text = open(path, encoding="utf-8", errors="replace").read()
    if path.endswith(".sources"):
        for block in re.split(r"\n\s*\n", text):
            fields, key = {}, None
            for line in block.splitlines():
                if line.startswith("#") or not line.strip():
                    continue
                if line[0].isspace() and key:
                    fields[key] += "\n" + line
                    continue
                key, _, value = line.partition(":")
                key = key.strip()
                fields[key] = value.strip()
            if "deb" in fields.get("Types", "").split() and fields.get("Enabled", "yes") != "no":
                stanzas.append(fields)
    else:
        for line in text.splitlines():
            m = re.match(r"\s*deb\s+(\[[^\]]*\]\s+)?(\S+)\s+(\S+)\s*(.*)", line)
            if m:
                f = {"URIs": m.group(2), "Suites": m.group(3), "Components": m.group(4).strip()}
                opts = m.group(1) or ""
                sb = re.search(r"signed-by=(\S+?)[\s\]]", opts)
                if sb:
                    f["Signed-By"] = sb.group(1)
                stanzas.append(f)
# Only Debian's own archive: third-party repositories publish no sources to build from.
out = []
for f in stanzas:
    if "debian.org" not in f.get("URIs", ""):
        continue
    lines = ["Types: deb-src"] + [f"{k}: {f[k]}" for k in ("URIs", "Suites", "Components", "Signed-By") if k in f]
    out.append("\n".join(lines))
print("\n\n".join(out))
PY
)"
  if [ -z "$text" ]; then
    echo "web-deps: no Debian archive entry found in ${files[*]}; add a deb-src line by hand" >&2
    return 1
  fi
  printf '# Made by Zorvale scripts/web-deps.sh: sources of the suites above, for apt-get source.\n%s\n' "$text" \
    | web_as_root tee "$out" >/dev/null
  web_as_root "${WEB_APT[@]}" update -qq
}

# The versions of a source package the archive lists, newest first.
web_source_versions() {
  apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -rV | uniq
}

# Unpacks the newest version of a source package that the archive can deliver (a mirror may list a security
# update it does not carry yet) once under src/; prints the tree's folder.
web_fetch() {
  local pkg="$1" version dir log tree
  for version in $(web_source_versions "$pkg"); do
    dir="$WEB_DEPS/src/$pkg-${version//:/_}"
    if [ -f "$dir/.unpacked" ]; then cat "$dir/.unpacked"; return 0; fi
  done
  for version in $(web_source_versions "$pkg"); do
    dir="$WEB_DEPS/src/$pkg-${version//:/_}"
    rm -rf "$dir" && mkdir -p "$dir"
    log="$dir/.fetch.log"
    if (cd "$dir" && apt-get source -q --only-source "$pkg=$version" >"$log" 2>&1); then
      tree="$(find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1)"
      if [ -n "$tree" ]; then echo "$tree" >"$dir/.unpacked"; echo "$tree"; return 0; fi
    fi
    echo "web-deps: $pkg $version could not be fetched; trying an older version:" >&2
    tail -3 "$log" >&2
    rm -rf "$dir"
  done
  echo "web-deps: no version of source package '$pkg' could be fetched" >&2
  return 1
}

# --- recipes: each builds one unpacked source tree ($1) into $WEB_PREFIX. A recipe's text is part of its
# stamp, so editing a recipe rebuilds that library (and the ones after it, which link it).

web_cmake() {
  local src="$1" build="$2"; shift 2
  rm -rf "$build"
  emcmake cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$WEB_PREFIX" -DCMAKE_PREFIX_PATH="$WEB_PREFIX" -DCMAKE_FIND_ROOT_PATH="$WEB_PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" >"$build.log" 2>&1 \
    || { tail -30 "$build.log" >&2; return 1; }
  cmake --build "$build" -j"$WEB_JOBS" >>"$build.log" 2>&1 || { tail -30 "$build.log" >&2; return 1; }
  cmake --install "$build" >>"$build.log" 2>&1 || { tail -30 "$build.log" >&2; return 1; }
}

web_recipe_zlib() {
  local b="$WEB_DEPS/build/zlib"
  rm -rf "$b" && cp -a "$1" "$b"
  (cd "$b" && CFLAGS="-O2" emconfigure ./configure --static --prefix="$WEB_PREFIX" && emmake make -j"$WEB_JOBS" libz.a \
    && emmake make install) >"$b.log" 2>&1 || { tail -30 "$b.log" >&2; return 1; }
}

web_recipe_libpng1_6() {
  web_cmake "$1" "$WEB_DEPS/build/libpng" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_FRAMEWORK=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON \
    -DZLIB_INCLUDE_DIR="$WEB_PREFIX/include" -DZLIB_LIBRARY="$WEB_PREFIX/lib/libz.a"
}

# The game draws one TrueType font: only the TrueType driver, its tables, the hinter and the smooth
# renderer are built in (the other font formats' drivers were a tenth of the wasm).
web_recipe_freetype() {
  local src="$WEB_DEPS/build/freetype-src"
  rm -rf "$src" && cp -a "$1" "$src"
  printf '%s\n' "FT_USE_MODULE( FT_Module_Class, autofit_module_class )" \
    "FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )" "FT_USE_MODULE( FT_Module_Class, psnames_module_class )" \
    "FT_USE_MODULE( FT_Module_Class, sfnt_module_class )" "FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )" \
    >"$src/include/freetype/config/ftmodule.h"
  web_cmake "$src" "$WEB_DEPS/build/freetype" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
    -DZLIB_INCLUDE_DIR="$WEB_PREFIX/include" -DZLIB_LIBRARY="$WEB_PREFIX/lib/libz.a"
}

web_recipe_libsdl2() {
  web_cmake "$1" "$WEB_DEPS/build/sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
}

web_recipe_libsdl2_image() {
  web_cmake "$1" "$WEB_DEPS/build/sdl2-image" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SHARED=OFF -DSDL2IMAGE_PNG_SAVE=ON -DSDL2IMAGE_SVG=ON \
    -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JPG_SAVE=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
    -DZLIB_INCLUDE_DIR="$WEB_PREFIX/include" -DZLIB_LIBRARY="$WEB_PREFIX/lib/libz.a" \
    -DPNG_PNG_INCLUDE_DIR="$WEB_PREFIX/include" -DPNG_LIBRARY="$WEB_PREFIX/lib/libpng16.a"
}

web_recipe_libsdl2_ttf() {
  web_cmake "$1" "$WEB_DEPS/build/sdl2-ttf" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DZLIB_INCLUDE_DIR="$WEB_PREFIX/include" -DZLIB_LIBRARY="$WEB_PREFIX/lib/libz.a" \
    -DFREETYPE_INCLUDE_DIRS="$WEB_PREFIX/include/freetype2" -DFREETYPE_LIBRARY="$WEB_PREFIX/lib/libfreetype.a"
}

# The game mixes its own synthesized clips (Mix_QuickLoad_RAW): no decoder is built in.
web_recipe_libsdl2_mixer() {
  web_cmake "$1" "$WEB_DEPS/build/sdl2-mixer" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON
}

# Debian ships SQLite's full tree; its amalgamation is generated with the host's compiler and tclsh,
# then compiled for wasm. The tab is the only user of its file system: exclusive locking keeps WAL's index
# in memory (no shared-memory file, which the browser cannot map). IndexedDB keeps whole files, and the
# save folder is flushed after every commit: a short log (checkpointed every 16 pages) keeps each flush small.
web_recipe_sqlite3() {
  local b="$WEB_DEPS/build/sqlite3"
  rm -rf "$b" && mkdir -p "$b"
  (cd "$b" && "$1/configure" --disable-tcl --disable-readline >/dev/null && make sqlite3.c sqlite3.h) >"$b.log" 2>&1 \
    || { tail -30 "$b.log" >&2; return 1; }
  # Built for size (it is a sixth of the wasm and runs only at saves), without what the game never calls.
  (cd "$b" && emcc -Os -c sqlite3.c -o sqlite3.o -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 \
      -DSQLITE_DEFAULT_LOCKING_MODE=1 -DSQLITE_DEFAULT_WAL_AUTOCHECKPOINT=16 -DSQLITE_OMIT_DEPRECATED \
      -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_OMIT_DECLTYPE -DSQLITE_DEFAULT_MEMSTATUS=0 \
    && emar rcs libsqlite3.a sqlite3.o && mkdir -p "$WEB_PREFIX/lib" "$WEB_PREFIX/include" \
    && cp libsqlite3.a "$WEB_PREFIX/lib/" && cp sqlite3.h "$1/src/sqlite3ext.h" "$WEB_PREFIX/include/" 2>/dev/null \
    || cp sqlite3.h "$WEB_PREFIX/include/") >>"$b.log" 2>&1 || { tail -30 "$b.log" >&2; return 1; }
}

web_recipe_nlohmann_json3() {
  mkdir -p "$WEB_PREFIX/include"
  rm -rf "$WEB_PREFIX/include/nlohmann"
  cp -r "$1/single_include/nlohmann" "$WEB_PREFIX/include/nlohmann"
}

# Builds every library whose stamp (its source version, its recipe, the compiler's version and the stamps
# before it) changed; the rest are reused.
web_build_deps() {
  web_install_tools
  web_ensure_deb_src
  mkdir -p "$WEB_DEPS/stamps" "$WEB_DEPS/build" "$WEB_PREFIX"
  local chain compiler pkg tree recipe key stamp start
  compiler="$(emcc --version | head -1)"
  chain="$compiler"
  for pkg in $WEB_SOURCES; do
    tree="$(web_fetch "$pkg")"
    recipe="web_recipe_${pkg//[-.]/_}"
    key="$(printf '%s\n%s\n%s\n' "$chain" "$(basename "$(dirname "$tree")")" "$(declare -f "$recipe" web_cmake)" \
      | sha256sum | cut -c1-16)"
    chain="$chain $key"
    stamp="$WEB_DEPS/stamps/$pkg"
    if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ]; then continue; fi
    web_log "building $pkg ($(basename "$(dirname "$tree")"))"
    start=$SECONDS
    rm -f "$stamp"
    "$recipe" "$tree"
    echo "$key" >"$stamp"
    web_log "built $pkg in $((SECONDS - start)) s"
  done
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  while [ $# -gt 0 ]; do
    case "$1" in
      --jobs) WEB_JOBS="$2"; shift 2 ;;
      *) echo "usage: scripts/web-deps.sh [--jobs N]" >&2; exit 2 ;;
    esac
  done
  start=$SECONDS
  web_build_deps
  web_log "libraries ready in $WEB_PREFIX ($((SECONDS - start)) s)"
fi
