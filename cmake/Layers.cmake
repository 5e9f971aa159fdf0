# The layers as libraries. Each library links only what sits below it, so an include that points
# upward has nothing to link against, and an outside library linked PRIVATE stays invisible above
# the folder that wraps it. Each library also sees only its own include root and those of what it
# links (see kf_include_root), so an upward include is not even found. scripts/check-layers checks
# the same rules on the include lines, relative ones included, as a step of every build.
#
#   app -> content -> game -> services -> modules -> engine
#                       \-------> sdk --------------> engine
#
# Folders are found by globbing, so a new folder joins its layer without an edit here; only an
# outside library it needs is named below.

# Outside libraries a folder keeps to itself (KF_PRIVATE_<folder>, slashes as underscores), and
# the ones its headers hand on to whoever includes them (KF_PUBLIC_<folder>).
set(KF_PRIVATE_platform kf::curl)          # the desktop's HTTP client
set(KF_PUBLIC_engine_core kf::glm)
set(KF_PUBLIC_engine_assets kf::json)      # content data is read as JSON nodes
set(KF_PRIVATE_engine_physics kf::bullet)
set(KF_PRIVATE_engine_prefs kf::sqlite kf::json kf::fmt)
set(KF_PRIVATE_engine_input kf::json kf::fmt)
set(KF_PRIVATE_engine_ui kf::stb)          # the font rasteriser
set(KF_PRIVATE_engine_render kf::gl kf::sdl kf::stb)
set(KF_PRIVATE_engine_audio kf::audio)      # the mixer
set(KF_PRIVATE_sdk_haptics kf::sdl)        # gamepad rumble
set(KF_PRIVATE_sdk_webview kf::duktape)    # the page host's script engine
set(KF_PRIVATE_app kf::sdl kf::stb kf::cairo kf::webp)  # webp: app/replay alone (scripts/check-layers)
# Every layer above the engine formats its log lines and messages.
set(KF_LAYER_PRIVATE kf::fmt)

# Where the include roots are made: one folder per library under the build tree.
set(KF_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include-roots)

# The include root of the library `name` wraps: a folder holding one link, <folder> -> the source
# folder, so "engine/physics/Body.h" is found there and nothing outside engine/physics is. A
# library hands its root on to whoever links it, so every library sees itself and what lies below
# it, and no more. `folder` is the source folder relative to the tree (engine/physics, game).
function(kf_include_root name folder out)
  set(root ${KF_INCLUDE_ROOTS}/${name})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT IS_SYMLINK ${root}/${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# A static library of `sources`, or a header-only one when the folder has no .cpp yet (whose
# outside libraries its users then see too: its headers are all it has).
# `name` is the folder with its first slash as an underscore (engine_physics, sdk_http, game); the
# target is kf_<name>. A layer named alone (game) is the folder of that name.
function(kf_library name)
  set(target kf_${name})
  string(REGEX REPLACE "^([^_]+)_" "\\1/" folder ${name})
  kf_include_root(${name} ${folder} root)
  if(ARGN)
    add_library(${target} STATIC ${ARGN})
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC ${KF_PUBLIC_${name}})
    kf_private(${target} ${KF_PRIVATE_${name}})
    kf_warnings(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${root})
    target_link_libraries(${target} INTERFACE ${KF_PUBLIC_${name}} ${KF_PRIVATE_${name}})
  endif()
endfunction()

# Links `target` to what it builds on: PUBLIC, as the layers' headers include the ones below.
function(kf_link_below target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${target} INTERFACE ${ARGN})
  else()
    target_link_libraries(${target} PUBLIC ${ARGN})
  endif()
endfunction()

# Outside libraries only `target` sees. The tests of its folder get them too (tests/CMakeLists.txt
# reads KF_PRIVATE_DEPS): a test may look beneath the folder it tests, nothing else may.
function(kf_private target)
  if(NOT ARGN)
    return()
  endif()
  target_link_libraries(${target} PRIVATE ${ARGN})
  set_property(TARGET ${target} APPEND PROPERTY KF_PRIVATE_DEPS ${ARGN})
endfunction()

# The subfolders of `layer` (sdk, services, engine) that hold code, sorted. The glob is a
# configure dependency, so a folder added later is found at the next build.
function(kf_subfolders layer out)
  file(GLOB_RECURSE code CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/${layer}
    ${CMAKE_SOURCE_DIR}/${layer}/*.h ${CMAKE_SOURCE_DIR}/${layer}/*.cpp)
  set(folders "")
  foreach(file ${code})
    if(file MATCHES "^([^/]+)/")
      list(APPEND folders ${CMAKE_MATCH_1})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  list(SORT folders)
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# One library per subfolder of `layer` (kf_<layer>_<folder>), each linking `below`; the folders of
# one layer may use each other (static libraries may link in a cycle), and kf_<layer> stands for
# the whole layer.
function(kf_folder_layer layer)
  set(below ${ARGN})
  kf_subfolders(${layer} folders)
  set(libraries "")
  foreach(folder ${folders})
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${layer}/${folder}/*.cpp)
    kf_library(${layer}_${folder} ${srcs})
    kf_link_below(kf_${layer}_${folder} ${below})
    get_target_property(type kf_${layer}_${folder} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      kf_private(kf_${layer}_${folder} ${KF_LAYER_PRIVATE})
    endif()
    list(APPEND libraries kf_${layer}_${folder})
  endforeach()
  # A program that reaches the layer through one folder (a fuzz target through one parser) pulls
  # the others in one hop at a time, each hop able to point back to a folder already passed: the
  # layer is listed once per folder so that a chain through all of them still resolves. Three
  # was not enough for the fuzz build, whose instrumented code keeps references an optimised
  # build drops.
  list(LENGTH libraries passes)
  foreach(library ${libraries})
    set(siblings ${libraries})
    list(REMOVE_ITEM siblings ${library})
    if(siblings)
      kf_link_below(${library} ${siblings})
      set_property(TARGET ${library} PROPERTY LINK_INTERFACE_MULTIPLICITY ${passes})
    endif()
  endforeach()
  add_library(kf_${layer} INTERFACE)
  target_link_libraries(kf_${layer} INTERFACE ${libraries} ${below})
endfunction()
