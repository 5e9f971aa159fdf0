# The outside libraries of the web build: the same kf:: targets as cmake/Dependencies.cmake,
# made from the WebAssembly builds of scripts/web/build-deps.sh (Debian's source packages) and
# from Debian's header-only packages, linked through a folder of their own so the host's
# /usr/include never reaches the compiler.
set(KF_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "The WebAssembly libraries")
set(KF_WEB_INCLUDE "${KF_WEB_DEPS}/include")
if(NOT EXISTS "${KF_WEB_DEPS}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "No WebAssembly libraries in ${KF_WEB_DEPS}: run scripts/web/build-deps.sh")
endif()

function(kf_outside name)
  add_library(kf_${name} INTERFACE)
  target_link_libraries(kf_${name} INTERFACE ${ARGN})
  target_include_directories(kf_${name} SYSTEM INTERFACE ${KF_WEB_INCLUDE})
  add_library(kf::${name} ALIAS kf_${name})
endfunction()

# Single-file libraries compiled here: stb's implementations (Debian's), the script engine.
add_library(kf_web_stb STATIC ${CMAKE_SOURCE_DIR}/cmake/web/StbImplementations.c)
target_include_directories(kf_web_stb SYSTEM PRIVATE ${KF_WEB_INCLUDE}/stb)
# The page host's script engine, configured with its time limit (cmake/Duktape.cmake).
include(${CMAKE_SOURCE_DIR}/cmake/Duktape.cmake)
kf_duktape_library(kf_web_duktape)

set(L "${KF_WEB_DEPS}/lib")
kf_outside(stb kf_web_stb)
target_include_directories(kf_stb SYSTEM INTERFACE ${KF_WEB_INCLUDE}/stb)
kf_outside(bullet ${L}/libBulletDynamics.a ${L}/libBulletCollision.a ${L}/libLinearMath.a)
target_include_directories(kf_bullet SYSTEM INTERFACE ${KF_WEB_INCLUDE}/bullet)
kf_outside(sqlite ${L}/libsqlite3.a)
kf_outside(json)
kf_outside(fmt)
target_compile_definitions(kf_fmt INTERFACE FMT_HEADER_ONLY)
kf_outside(glm)
kf_outside(sdl ${L}/libSDL2.a)
kf_outside(gl)
kf_outside(curl)
kf_outside(audio ${L}/libSDL2_mixer.a ${L}/libSDL2.a)
kf_outside(duktape kf_web_duktape)
kf_outside(webp ${L}/libwebpmux.a ${L}/libwebp.a ${L}/libsharpyuv.a)
kf_outside(cairo)
