# The program, and what `cmake --install` puts on a machine.

include(GNUInstallDirs)

add_executable(velisto)
velisto_folder_sources(velisto app view_headers)
target_link_libraries(velisto PRIVATE velisto_snapshot)
set_target_properties(velisto PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
qt_add_resources(velisto program_icon PREFIX / BASE app FILES app/velisto.svg)

install(TARGETS velisto)
install(FILES app/velisto.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES app/velisto.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
