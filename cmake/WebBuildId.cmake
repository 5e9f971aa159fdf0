# The browser build's id: scripts/web/build-id.sh writes it into generated/BuildIdValue.h before
# each build (only when it changed, so nothing else rebuilds); the packaging step writes the same
# id into the page's script and the offline worker's cache name. kf_web_build_id(TARGET) compiles
# it into a program as the exported kf_build_id().
set(KF_BUILD_ID_DIR ${CMAKE_BINARY_DIR}/generated)
if(NOT EXISTS ${KF_BUILD_ID_DIR}/BuildIdValue.h)
  file(WRITE ${KF_BUILD_ID_DIR}/BuildIdValue.h "#define KF_BUILD_ID \"unset\"\n")
endif()
function(kf_web_build_id target)
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/app/web/BuildId.cpp)
  target_include_directories(${target} PRIVATE ${KF_BUILD_ID_DIR})
endfunction()
