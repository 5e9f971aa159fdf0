# Duktape runs the packaged pixel page's scripts; only sdk/webview uses it. Debian's library is
# built without the execution time limit that keeps a looping page script from holding the game,
# so the engine is compiled here from Debian's own single-file source (package duktape-dev) beside
# the project's configuration (sdk/webview/duktape/duk_config.h: Debian's, with the time-limit
# switches on). The three files meet in the build tree, where duktape.h finds our duk_config.h.
set(KF_DUKTAPE_SOURCE /usr/share/duktape CACHE PATH "Debian's duktape source (duktape-dev)")
set(KF_DUKTAPE_DIR ${CMAKE_BINARY_DIR}/duktape)
foreach(file duktape.c duktape.h)
  if(NOT EXISTS ${KF_DUKTAPE_SOURCE}/${file})
    message(FATAL_ERROR "${KF_DUKTAPE_SOURCE}/${file} is missing: scripts/setup.sh installs duktape-dev")
  endif()
  configure_file(${KF_DUKTAPE_SOURCE}/${file} ${KF_DUKTAPE_DIR}/${file} COPYONLY)
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/sdk/webview/duktape/duk_config.h ${KF_DUKTAPE_DIR}/duk_config.h COPYONLY)

# A static library `target` of the engine, seen by its users through SYSTEM includes.
function(kf_duktape_library target)
  add_library(${target} STATIC ${KF_DUKTAPE_DIR}/duktape.c)
  target_include_directories(${target} SYSTEM PUBLIC ${KF_DUKTAPE_DIR})
  set_target_properties(${target} PROPERTIES C_STANDARD 99 C_EXTENSIONS OFF)
  target_compile_options(${target} PRIVATE -w)
  target_link_libraries(${target} PUBLIC m)
endfunction()
