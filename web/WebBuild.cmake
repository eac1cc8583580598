# The browser build (emcmake): the libraries scripts/web-deps.sh built from Debian's sources, given the
# target names the desktop build finds through pkg-config, and the link options of the page's program.
# Emscripten's ports are never used: every library comes from ZORVALE_WEB_PREFIX.
set(ZORVALE_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Libraries built by scripts/web-deps.sh")
set(ZORVALE_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(ZORVALE_BUILD_BENCH OFF CACHE BOOL "" FORCE)
if(ZORVALE_SANITIZE)
  message(FATAL_ERROR "ZORVALE_SANITIZE is for the desktop build")
endif()

set(_web_libs SDL2_image SDL2_ttf SDL2_mixer SDL2 freetype png16 z sqlite3)
foreach(lib IN LISTS _web_libs)
  if(NOT EXISTS "${ZORVALE_WEB_PREFIX}/lib/lib${lib}.a")
    message(FATAL_ERROR "lib${lib}.a is missing from ${ZORVALE_WEB_PREFIX}/lib: run scripts/web-deps.sh first")
  endif()
endforeach()

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 SYSTEM INTERFACE "${ZORVALE_WEB_PREFIX}/include/SDL2"
  "${ZORVALE_WEB_PREFIX}/include")
# Order matters for static libraries: each before what it uses.
target_link_libraries(PkgConfig::SDL2 INTERFACE
  "${ZORVALE_WEB_PREFIX}/lib/libSDL2_image.a" "${ZORVALE_WEB_PREFIX}/lib/libSDL2_ttf.a"
  "${ZORVALE_WEB_PREFIX}/lib/libSDL2_mixer.a" "${ZORVALE_WEB_PREFIX}/lib/libSDL2.a"
  "${ZORVALE_WEB_PREFIX}/lib/libfreetype.a" "${ZORVALE_WEB_PREFIX}/lib/libpng16.a" "${ZORVALE_WEB_PREFIX}/lib/libz.a")
add_library(SQLite::SQLite3 INTERFACE IMPORTED)
target_include_directories(SQLite::SQLite3 SYSTEM INTERFACE "${ZORVALE_WEB_PREFIX}/include")
target_link_libraries(SQLite::SQLite3 INTERFACE "${ZORVALE_WEB_PREFIX}/lib/libsqlite3.a")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${ZORVALE_WEB_PREFIX}/include")
# One thread: the browser's main loop runs everything.
add_library(Threads::Threads INTERFACE IMPORTED)

# clang 14 finds <coroutine> here (web/include) and warns that it takes the experimental names.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/include")
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-unknown-warning-option)
# typeid(*model) in the model registry asks for the dynamic type on purpose (the fuzz build says so too).
add_compile_options(-Wno-potentially-evaluated-expression)
# A routine resuming the one it awaited (symmetric transfer) is a tail call: clang needs wasm's
# tail-call feature for it (every current browser has it).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
# Built for size, across the game's own sources at link time: the frame's work is small next to the
# browser's drawing, and the download is what a phone waits for (measured both: README).
set(ZORVALE_WEB_OPT "-Oz" CACHE STRING "Optimisation level of the browser build's own sources")
add_compile_options(${ZORVALE_WEB_OPT} -flto)
add_link_options(${ZORVALE_WEB_OPT} -flto)
# The port flags stay off, so nothing is fetched even when a default changes.
set(ZORVALE_WEB_NO_PORTS -sUSE_SDL=0 -sUSE_SDL_IMAGE=0 -sUSE_SDL_TTF=0 -sUSE_SDL_MIXER=0 -sUSE_ZLIB=0
  -sUSE_LIBPNG=0 -sUSE_FREETYPE=0 -sUSE_HARFBUZZ=0)
add_compile_options(${ZORVALE_WEB_NO_PORTS})

# The browser's copy of the assets: what the game reads, with the label font cut down to the glyphs its
# texts use (tools/web-pack, on Debian's Python for its fonttools and brotli). The stamp changes only when
# that copy does, and relinks the program, whose data file packs it.
find_program(ZORVALE_WEB_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(ZORVALE_WEB_ASSETS "${CMAKE_BINARY_DIR}/web-assets")

# The page's program: zorvale.js + zorvale.wasm + zorvale.data (the assets, mounted at /assets), started by
# web/index.html after the save folder is loaded from IndexedDB. It is linked into program/; site/ is then
# written whole by tools/web-pack (hashed names, the offline worker, .br and .gz beside every file).
function(zorvale_web_executable target)
  add_custom_target(zorvale_web_assets ALL
    COMMAND ${ZORVALE_WEB_PYTHON} "${CMAKE_SOURCE_DIR}/tools/web-pack" assets --src "${CMAKE_SOURCE_DIR}/assets"
      --font "${ZORVALE_FONT}" --sources "${CMAKE_SOURCE_DIR}" --out "${ZORVALE_WEB_ASSETS}"
      --stamp "${CMAKE_BINARY_DIR}/web-assets.stamp"
    BYPRODUCTS "${CMAKE_BINARY_DIR}/web-assets.stamp"
    COMMENT "Packing the browser's assets")
  add_dependencies(${target} zorvale_web_assets)
  target_link_options(${target} PRIVATE ${ZORVALE_WEB_NO_PORTS}
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB
    -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
    # SDL's own JavaScript calls these (the port would add them): audio resumes on the first gesture.
    # A file, because their names start with '$', which the shell would read.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl-js-functions.json"
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall','addRunDependency','removeRunDependency']"
    "--preload-file" "${ZORVALE_WEB_ASSETS}@/assets")
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/program")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/WebBuild.cmake"
    "${CMAKE_SOURCE_DIR}/web/sdl-js-functions.json" "${CMAKE_BINARY_DIR}/web-assets.stamp")
  # site/ holds exactly what a static host serves, written after the program and whenever the page in web/
  # changed (it is left alone when nothing did).
  add_custom_target(zorvale_web_site ALL
    COMMAND ${ZORVALE_WEB_PYTHON} "${CMAKE_SOURCE_DIR}/tools/web-pack" site --program "${CMAKE_BINARY_DIR}/program"
      --page "${CMAKE_SOURCE_DIR}/web" --out "${CMAKE_BINARY_DIR}/site"
    DEPENDS ${target} COMMENT "Writing the site")
endfunction()
