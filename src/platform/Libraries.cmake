# The native libraries. They are private to platform/, so no other layer finds their headers.

pkg_check_modules(NATIVE REQUIRED IMPORTED_TARGET
    libavcodec libavdevice libavformat libavutil libswresample libswscale
    libpulse sndfile
    libsecret-1
    xcb xcb-keysyms)
target_link_libraries(velisto_platform PRIVATE PkgConfig::NATIVE velisto_inference)
include(${CMAKE_CURRENT_LIST_DIR}/inference/Segmentation.cmake)
