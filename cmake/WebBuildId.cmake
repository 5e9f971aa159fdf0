# The browser build's id: scripts/web/build-id.sh writes it into generated/BuildIdValue.h before
# each build (only when it changed, so nothing else rebuilds); the packaging step writes the same
# id into the page's script and the offline worker's cache name.
set(KF_BUILD_ID_DIR ${CMAKE_BINARY_DIR}/generated)
if(NOT EXISTS ${KF_BUILD_ID_DIR}/BuildIdValue.h)
  file(WRITE ${KF_BUILD_ID_DIR}/BuildIdValue.h "#define KF_BUILD_ID \"unset\"\n")
endif()
target_include_directories(kf_platform PRIVATE ${KF_BUILD_ID_DIR})
