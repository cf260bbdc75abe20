# Compiles in the Phosphor icons that Icon.cpp names, and no others.

velisto_pinned_package(phosphor @phosphor-icons/core@2.1.1
    313332be6190b724da24107addd781799b48bf76b13963f24501112ffe1baadd)

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/Icon.cpp)
file(READ ${CMAKE_CURRENT_LIST_DIR}/Icon.cpp icon_source)
string(REGEX MATCHALL "[a-z]+/[a-z-]+\\.svg" icon_files "${icon_source}")
list(REMOVE_DUPLICATES icon_files)
list(TRANSFORM icon_files PREPEND ${phosphor}/assets/)
qt_add_resources(velisto_widgets icons PREFIX /icons BASE ${phosphor}/assets FILES ${icon_files})
