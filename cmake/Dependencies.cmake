# Every dependency comes from a Debian package (scripts/setup.sh); nothing is downloaded.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(fmt REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(DUKTAPE REQUIRED IMPORTED_TARGET duktape)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)

# Debian's BulletConfig.cmake is broken; wrap pkg-config's answer with SYSTEM includes instead.
add_library(kf_bullet INTERFACE)
target_include_directories(kf_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(kf_bullet INTERFACE ${BULLET_LINK_LIBRARIES})
add_library(kf::bullet ALIAS kf_bullet)

# stb: libstb.so already holds the implementations; never define STB_*_IMPLEMENTATION.
find_library(STB_LIBRARY stb REQUIRED)
add_library(kf_deps INTERFACE)
target_include_directories(kf_deps SYSTEM INTERFACE /usr/include/stb)
target_link_libraries(kf_deps INTERFACE
  SQLite::SQLite3 CURL::libcurl nlohmann_json::nlohmann_json fmt::fmt PkgConfig::DUKTAPE
  ${STB_LIBRARY} Threads::Threads)
add_library(kf::deps ALIAS kf_deps)

add_library(kf_gl INTERFACE)
target_link_libraries(kf_gl INTERFACE PkgConfig::SDL2 PkgConfig::EPOXY)
add_library(kf::gl ALIAS kf_gl)

add_library(kf_audio INTERFACE)
target_link_libraries(kf_audio INTERFACE PkgConfig::SDL2_MIXER PkgConfig::SDL2)
add_library(kf::audio ALIAS kf_audio)
