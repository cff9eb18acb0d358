# Warnings for our own targets only; outside headers are included as system headers.
function(velorine_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
        -Wnon-virtual-dtor -Woverloaded-virtual -Wno-unused-parameter)
endfunction()

# Sources that talk to the desktop's own services (SDL, fontconfig, the JVM, EGL pbuffers), and
# their web counterparts in folders named web/: each build takes its own.
set(VELORINE_DESKTOP_ONLY "/(SdlAudioOutput|FontFreeTypeSystem|EglHeadlessContext|ZKJniTransport|ZKSdlDialog)\\.cpp$")

# Sources of a folder tree; a folder with none yet gets an empty file so that its target exists.
function(velorine_sources out)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARGN})
    if(EMSCRIPTEN)
        list(FILTER sources EXCLUDE REGEX "${VELORINE_DESKTOP_ONLY}")
    else()
        list(FILTER sources EXCLUDE REGEX "/web/[^/]*$")
    endif()
    if(NOT sources)
        set(empty ${CMAKE_CURRENT_BINARY_DIR}/empty.cpp)
        file(WRITE ${empty} "")
        set(sources ${empty})
    endif()
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# One library per source folder: every .cpp below it, headers found from the repository root.
function(velorine_library target kind)
    velorine_sources(sources ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_library(${target} ${kind} ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    velorine_warnings(${target})
endfunction()
