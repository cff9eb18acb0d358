# A cross build's asset pack: the pack is the same on every processor, so it is the one the native
# build generated (scripts/build arm64 makes it first), reached as ${CMAKE_BINARY_DIR}/assets like
# a generated one, so the host's default and the tests find it in the usual place.
set(VELORINE_NATIVE_ASSETS ${PROJECT_SOURCE_DIR}/build/assets CACHE PATH
    "The asset pack of the native build, used by this cross build")
if(NOT EXISTS ${VELORINE_NATIVE_ASSETS}/manifest.txt)
    message(WARNING "No asset pack at ${VELORINE_NATIVE_ASSETS}: build the release preset first "
                    "(cmake --build build --target assets)")
endif()
file(CREATE_LINK ${VELORINE_NATIVE_ASSETS} ${CMAKE_BINARY_DIR}/assets SYMBOLIC)
