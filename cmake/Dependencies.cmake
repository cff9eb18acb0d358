# Every outside library comes from Debian's packages (scripts/setup installs them); the web build
# takes them as scripts/setup web built them from Debian's sources.
if(EMSCRIPTEN)
    include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
    return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(GLES2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
# Cairo draws the asset pack, contact sheets and bench plots: tools that a cross build leaves to the
# native one.
if(NOT CMAKE_CROSSCOMPILING)
    pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
endif()
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
add_library(rapidjson INTERFACE)
target_include_directories(rapidjson SYSTEM INTERFACE ${RAPIDJSON_INCLUDE_DIR})

if(VELORINE_TESTS)
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()
if(VELORINE_BENCH)
    find_package(benchmark REQUIRED)
endif()
