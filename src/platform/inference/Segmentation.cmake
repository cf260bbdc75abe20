# The person cut-out: two modules of OpenCV, and MediaPipe's selfie model as an array in the program.

# Debian ships OpenCV's CMake and pkg-config files only with all of its modules.
find_path(OPENCV_INCLUDE_DIR opencv2/dnn.hpp PATH_SUFFIXES opencv4 REQUIRED)
target_include_directories(velisto_platform SYSTEM PRIVATE ${OPENCV_INCLUDE_DIR})
target_link_libraries(velisto_platform PRIVATE opencv_dnn opencv_core)

velisto_pinned_package(selfie_package @mediapipe/selfie_segmentation@0.1.1675465747
    7767b33eaa68990ee06c28bbb89f39a13a47ebb07ff0f1fd4947d9e817bb9bf9)
file(READ ${selfie_package}/selfie_segmentation_landscape.tflite selfie_bytes HEX)
string(REGEX REPLACE ".." "0x\\0," selfie_bytes "${selfie_bytes}")
file(CONFIGURE OUTPUT selfie_model.c CONTENT "const unsigned char velistoSelfieModel[] = {${selfie_bytes}};\n")
add_library(selfie_model STATIC ${CMAKE_CURRENT_BINARY_DIR}/selfie_model.c)
target_link_libraries(velisto_platform PRIVATE selfie_model)
