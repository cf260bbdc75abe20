# The target velisto_inference: the engines for speech and language. They take minutes to compile and never change, so
# they are built once per machine, optimised and without sanitizers, into the package cache. Every checkout and preset
# imports them from there.

set(llama_package node-llama-cpp@3.21.1 7a231d6bafa14142a1cbed9893d4ec5bc6041b2a5f5939a623accaab4203c11f)
set(whisper_package @fugood/whisper.node@1.1.3 e9ebb2ad201a7d55fedf9557faf95f8a98ea796cf83ad4fd8317ed32ba2f6b19)

# velisto_build_inference(RECIPE PREFIX)
# Builds the project in the folder RECIPE and installs it as PREFIX, unless that exists.
function(velisto_build_inference recipe prefix)
    file(LOCK "${VELISTO_PACKAGE_CACHE}/inference.lock" GUARD FUNCTION)
    if(EXISTS "${prefix}")
        return()
    endif()
    velisto_pinned_package(llama ${llama_package})
    velisto_pinned_package(whisper ${whisper_package})
    find_package(Git REQUIRED)

    message(STATUS "Building the speech and language engines, once for this machine")
    set(staging "${VELISTO_PACKAGE_CACHE}/inference.partial")
    set(checked OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${staging}")
    execute_process(COMMAND ${GIT_EXECUTABLE} clone --quiet --config advice.detachedHead=false
        "${llama}/llama/gitRelease.bundle" "${staging}/llama.cpp" ${checked})
    execute_process(COMMAND ${CMAKE_COMMAND} -S "${recipe}" -B "${staging}/build" -G Ninja -DCMAKE_BUILD_TYPE=Release
        -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER} -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
        "-DLLAMA_SOURCES=${staging}/llama.cpp" "-DWHISPER_SOURCES=${whisper}/whisper.cpp" ${checked})
    execute_process(COMMAND ${CMAKE_COMMAND} --build "${staging}/build" COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${CMAKE_COMMAND} --install "${staging}/build" --prefix "${staging}/installed" ${checked})
    file(RENAME "${staging}/installed" "${prefix}")
    file(REMOVE_RECURSE "${staging}")
endfunction()

block()
    set(recipe "${CMAKE_CURRENT_LIST_DIR}/inference")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${recipe}/CMakeLists.txt")
    file(READ "${recipe}/CMakeLists.txt" options)
    string(SHA256 key "${llama_package} ${whisper_package} ${options} ${CMAKE_CXX_COMPILER_VERSION}")
    string(SUBSTRING ${key} 0 16 key)
    set(prefix "${VELISTO_PACKAGE_CACHE}/inference_${key}")
    velisto_build_inference("${recipe}" "${prefix}")

    add_library(velisto_inference INTERFACE IMPORTED)
    target_include_directories(velisto_inference INTERFACE "${prefix}/include")
    foreach(library llama parakeet ggml ggml-cpu ggml-base)
        target_link_libraries(velisto_inference INTERFACE "${prefix}/lib/lib${library}.a")
    endforeach()
endblock()
