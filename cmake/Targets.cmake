# Warnings for our own targets only; outside headers are included as system headers.
function(velorine_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
        -Wnon-virtual-dtor -Woverloaded-virtual -Wno-unused-parameter)
endfunction()

# Sources of a folder tree; a folder with none yet gets an empty file so that its target exists.
function(velorine_sources out)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARGN})
    if(NOT sources)
        set(empty ${CMAKE_CURRENT_BINARY_DIR}/empty.cpp)
        file(WRITE ${empty} "")
        set(sources ${empty})
    endif()
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# The layers of the library from the bottom up; each uses only those below it.
set(VELORINE_LAYERS engine skeletal framework components app game)

# Lets `target` include only the given top folders: it sees the repository through a folder of
# links to them, so an include that reaches any other folder fails to compile.
function(velorine_include_only target)
    set(root ${CMAKE_BINARY_DIR}/include_roots/${target})
    file(MAKE_DIRECTORY ${root})
    foreach(folder ${ARGN})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endforeach()
    target_include_directories(${target} PRIVATE ${root})
endfunction()

# One static library per layer folder, named after it: every .cpp below it, including only its
# own layer and those below, linked to the layer just below (and through it to the rest).
# Position-independent, because libvelorine.so is made of them.
function(velorine_layer layer)
    velorine_sources(sources ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_library(${layer} STATIC ${sources})
    list(FIND VELORINE_LAYERS ${layer} index)
    math(EXPR count "${index} + 1")
    list(SUBLIST VELORINE_LAYERS 0 ${count} visible)
    velorine_include_only(${layer} ${visible})
    if(index GREATER 0)
        math(EXPR below "${index} - 1")
        list(GET VELORINE_LAYERS ${below} below)
        target_link_libraries(${layer} PUBLIC ${below})
    endif()
    velorine_warnings(${layer})
endfunction()
