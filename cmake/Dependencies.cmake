# Every dependency comes from a Debian package (scripts/setup.sh); nothing is downloaded.
# The web build makes the same targets from its own WebAssembly builds.
if(EMSCRIPTEN)
  include(cmake/WebDependencies.cmake)
  return()
endif()
# Each outside library is one kf:: target, linked by the folders that use it (cmake/Layers.cmake
# says which), so a folder that does not link a library does not see its headers.
find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
# cairo draws the balance report's charts (PNG and SVG); only app/balance uses it.
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
# libcurl carries the HTTP adapter's requests; only the desktop platform's GET (platform/desktop) uses it.
find_package(CURL REQUIRED)
# SDL_mixer plays the sound; only engine/audio uses it.
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
# libwebp and its mux library encode the shared crash as an animated picture (the demux library
# reads one back in the tests); only app/replay uses them.
pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebpmux libwebpdemux libwebp)

# kf::<name> names one outside library, so the layers link every one of them the same way.
function(kf_outside name)
  add_library(kf_${name} INTERFACE)
  target_link_libraries(kf_${name} INTERFACE ${ARGN})
  add_library(kf::${name} ALIAS kf_${name})
endfunction()

# stb: libstb.so already holds the implementations; never define STB_*_IMPLEMENTATION.
find_library(STB_LIBRARY stb REQUIRED)
kf_outside(stb ${STB_LIBRARY})
target_include_directories(kf_stb SYSTEM INTERFACE /usr/include/stb)

# Debian's BulletConfig.cmake is broken; wrap pkg-config's answer with SYSTEM includes instead.
kf_outside(bullet ${BULLET_LINK_LIBRARIES})
target_include_directories(kf_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})

kf_outside(sqlite SQLite::SQLite3)
kf_outside(json nlohmann_json::nlohmann_json)
kf_outside(fmt fmt::fmt)
kf_outside(glm glm::glm)
kf_outside(sdl PkgConfig::SDL2)
kf_outside(gl PkgConfig::EPOXY)
kf_outside(cairo PkgConfig::CAIRO)
kf_outside(curl CURL::libcurl)
kf_outside(audio PkgConfig::SDL2_MIXER PkgConfig::SDL2)
include(${CMAKE_SOURCE_DIR}/cmake/Duktape.cmake)
kf_duktape_library(kf_duktape_engine)
kf_outside(duktape kf_duktape_engine)
kf_outside(webp PkgConfig::WEBP)
