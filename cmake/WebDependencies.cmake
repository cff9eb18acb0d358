# The web build's libraries: static WebAssembly builds of Debian's sources in build-web/deps/ (one
# set with wasm atomics for the threaded build, one without), under the target names the desktop
# build uses, so that the targets link the same names. GL, EGL and the browser's own services come
# with emscripten; there is no SDL, fontconfig or JVM.
option(VELORINE_WEB_THREADS "Web build with threads (needs a cross-origin isolated page)" OFF)
if(VELORINE_WEB_THREADS)
    set(web_deps ${PROJECT_SOURCE_DIR}/build-web/deps/threads)
else()
    set(web_deps ${PROJECT_SOURCE_DIR}/build-web/deps/single)
endif()
if(NOT EXISTS ${web_deps}/lib/libfreetype.a)
    message(FATAL_ERROR "no web libraries in ${web_deps}: run scripts/setup web")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH ${web_deps})

set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)

function(velorine_web_library name file)
    add_library(${name} STATIC IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${web_deps}/lib/${file}
                                             INTERFACE_INCLUDE_DIRECTORIES "${web_deps}/include;${ARGN}")
endfunction()
velorine_web_library(ZLIB::ZLIB libz.a)
velorine_web_library(PNG::PNG libpng16.a)
set_target_properties(PNG::PNG PROPERTIES INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
velorine_web_library(PkgConfig::FREETYPE libfreetype.a ${web_deps}/include/freetype2)
set_target_properties(PkgConfig::FREETYPE PROPERTIES INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
velorine_web_library(PkgConfig::MPG123 libmpg123.a)
velorine_web_library(PkgConfig::PUGIXML libpugixml.a)
velorine_web_library(JPEG::JPEG libjpeg.a)
# Emscripten's own: WebGL through its GL ES 2 and EGL layers.
foreach(name GLES2 EGL SDL2 FONTCONFIG)
    add_library(PkgConfig::${name} INTERFACE IMPORTED GLOBAL)
endforeach()

find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
add_library(rapidjson INTERFACE)
target_include_directories(rapidjson SYSTEM INTERFACE ${RAPIDJSON_INCLUDE_DIR})

# The platform file defines no whole-archive link; wasm-ld has the GNU flags.
foreach(language C CXX)
    set(CMAKE_${language}_LINK_LIBRARY_USING_WHOLE_ARCHIVE
        "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
    set(CMAKE_${language}_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
endforeach()
