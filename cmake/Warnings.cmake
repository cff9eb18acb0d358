# Warnings for our own targets only; outside headers are included as system headers.
function(velorine_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
        -Wnon-virtual-dtor -Woverloaded-virtual -Wno-unused-parameter)
endfunction()

# One library per source folder: every .cpp below DIR, headers found from the repository root.
function(velorine_library target kind)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_library(${target} ${kind} ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    velorine_warnings(${target})
endfunction()
