# The Debian package, built by CPack: `cmake --preset package && cmake --build --preset package
# --target package` gives build/package/orvane_<version>_amd64.deb. Its runtime dependencies are
# the shared libraries' packages (dpkg-shlibdeps) and what Orvane runs or loads without linking
# to it: Qt's X11 platform plugin and xdg-utils, which opens a downloaded release.
include(GNUInstallDirs)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VENDOR "Orvane")
set(CPACK_PACKAGE_CONTACT "Orvane developers <developers@orvane.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard-driven window layouts for X11 desktops")
# One string: two would be joined as a CMake list, with a ";" between them.
set(CPACK_PACKAGE_DESCRIPTION "Orvane moves and resizes the frontmost window by named layouts, \
run from global\nshortcuts, from a panel that drops from the tray icon or from a grid overlay.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hicolor-icon-theme, dbus-bin")

# What Debian policy asks of every package: the copyright file in the machine-readable format, and
# the changelog, made from the project's change list, compressed as policy asks (gzip -9n, so
# that it holds no time stamp).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ORVANE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/orvane)
set(debian_changelog ${PROJECT_BINARY_DIR}/packaging/changelog)
add_custom_command(OUTPUT ${debian_changelog}.gz
                   COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/packaging/changes.py changelog
                           ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_VERSION}
                           ${CPACK_PACKAGE_CONTACT} ${debian_changelog}
                   COMMAND gzip -9nf ${debian_changelog}
                   DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/packaging/changes.py
                   VERBATIM)
add_custom_target(debian-changelog ALL DEPENDS ${debian_changelog}.gz)
install(FILES ${debian_changelog}.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${ORVANE_DOC_DIR})

# The installed orvane must run the installed shortcuts program; a build whose tool setting is
# another path (the build tree's, as in the dev and release presets) makes no package.
set(ORVANE_PACKAGED_TOOL "${CMAKE_INSTALL_FULL_LIBEXECDIR}/orvane/shortcuts")
if(NOT ORVANE_SHORTCUTS_TOOL STREQUAL ORVANE_PACKAGED_TOOL)
    set(ORVANE_PACKAGE_REFUSAL "ORVANE_SHORTCUTS_TOOL is ${ORVANE_SHORTCUTS_TOOL}, not the \
installed ${ORVANE_PACKAGED_TOOL}: build the package with the package preset \
(cmake --preset package && cmake --build --preset package --target package)")
    configure_file(${CMAKE_CURRENT_LIST_DIR}/PackageRefusal.cmake.in
                   ${PROJECT_BINARY_DIR}/PackageRefusal.cmake @ONLY)
    set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/PackageRefusal.cmake)
endif()
include(CPack)

# What `cmake --install` puts where desktops, software centres, man and the shells look.
if(BUILD_TESTING AND TARGET orvane)
    add_test(NAME InstalledFilesTest
             COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/packaging/tests/installed_files_test.py
                     ${PROJECT_BINARY_DIR})
    set_tests_properties(InstalledFilesTest PROPERTIES LABELS "package" TIMEOUT 300)
endif()
