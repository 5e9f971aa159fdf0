# Every dependency comes from a Debian package (scripts/setup.sh); nothing is downloaded.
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

# Debian's BulletConfig.cmake is broken; wrap pkg-config's answer with SYSTEM includes instead.
add_library(kf_bullet INTERFACE)
target_include_directories(kf_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(kf_bullet INTERFACE ${BULLET_LINK_LIBRARIES})
add_library(kf::bullet ALIAS kf_bullet)

# stb: libstb.so already holds the implementations; never define STB_*_IMPLEMENTATION.
find_library(STB_LIBRARY stb REQUIRED)
add_library(kf_stb INTERFACE)
target_include_directories(kf_stb SYSTEM INTERFACE /usr/include/stb)
target_link_libraries(kf_stb INTERFACE ${STB_LIBRARY})
add_library(kf::stb ALIAS kf_stb)

add_library(kf_sqlite INTERFACE)
target_link_libraries(kf_sqlite INTERFACE SQLite::SQLite3)
add_library(kf::sqlite ALIAS kf_sqlite)
add_library(kf_json INTERFACE)
target_link_libraries(kf_json INTERFACE nlohmann_json::nlohmann_json)
add_library(kf::json ALIAS kf_json)
add_library(kf_fmt INTERFACE)
target_link_libraries(kf_fmt INTERFACE fmt::fmt)
add_library(kf::fmt ALIAS kf_fmt)
add_library(kf_glm INTERFACE)
target_link_libraries(kf_glm INTERFACE glm::glm)
add_library(kf::glm ALIAS kf_glm)
add_library(kf_sdl INTERFACE)
target_link_libraries(kf_sdl INTERFACE PkgConfig::SDL2)
add_library(kf::sdl ALIAS kf_sdl)
add_library(kf_gl INTERFACE)
target_link_libraries(kf_gl INTERFACE PkgConfig::EPOXY)
add_library(kf::gl ALIAS kf_gl)
