# How our own code is compiled. Third-party code sees neither the warnings nor the sanitizers.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(VELISTO_SANITIZERS "" CACHE STRING "Argument of -fsanitize= for our own code")

find_program(CCACHE ccache)
if(CCACHE)
    # With relative paths, all checkouts on a machine share their objects, precompiled headers included.
    set(launcher env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_INODECACHE=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()
add_link_options(LINKER:--as-needed)

add_library(velisto_options INTERFACE)
target_include_directories(velisto_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
# Designated initialisers leave out members on purpose.
target_compile_options(velisto_options INTERFACE -Wall -Wextra -Werror -Wno-missing-field-initializers -fPIC -pthread)
if(CCACHE AND NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
    target_compile_options(velisto_options INTERFACE -fpch-preprocess)
endif()
if(VELISTO_SANITIZERS)
    # Instrumented code makes GCC's flow analysis report uninitialised values that are none.
    target_compile_options(velisto_options INTERFACE
        -fsanitize=${VELISTO_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer -Wno-maybe-uninitialized)
    target_link_options(velisto_options INTERFACE -fsanitize=${VELISTO_SANITIZERS})
endif()

# velisto_precompiled_headers(NAME LINK libraries... HEADERS headers...)
# A set of library headers that other targets reuse.
function(velisto_precompiled_headers name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINK;HEADERS")
    file(CONFIGURE OUTPUT ${name}.cpp CONTENT "// CMake precompiles headers only for a target with a source file.\n")
    add_library(${name} OBJECT ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
    target_link_libraries(${name} PRIVATE velisto_options ${arg_LINK})
    target_precompile_headers(${name} PRIVATE ${arg_HEADERS})
endfunction()

# velisto_folder_sources(TARGET FOLDER PRECOMPILED)
# Builds every source file below FOLDER into TARGET.
function(velisto_folder_sources target folder precompiled)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    target_sources(${target} PRIVATE ${sources})
    target_link_libraries(${target} PRIVATE velisto_options)
    target_precompile_headers(${target} REUSE_FROM ${precompiled})
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOGEN_ORIGIN_DEPENDS OFF)

    # moc runs again when a header that it knows or a CMake file has changed, so a new header has to change one.
    list(FILTER sources INCLUDE REGEX "\\.h$")
    file(CONFIGURE OUTPUT ${target}_headers.cmake CONTENT "# ${sources}")
    include(${CMAKE_CURRENT_BINARY_DIR}/${target}_headers.cmake)
endfunction()
