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
set(CPACK_PACKAGE_DESCRIPTION
    "Orvane moves and resizes the frontmost window by named layouts, run from global\n"
    "shortcuts, from a panel that drops from the tray icon or from a grid overlay.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hicolor-icon-theme, dbus-bin")

# The installed orvane must run the installed shortcuts program; a build whose tool setting is
# another path (the build tree's, as in the dev and release presets) makes no package.
set(ORVANE_PACKAGED_TOOL "${CMAKE_INSTALL_FULL_BINDIR}/shortcuts")
if(NOT ORVANE_SHORTCUTS_TOOL STREQUAL ORVANE_PACKAGED_TOOL)
    set(ORVANE_PACKAGE_REFUSAL "ORVANE_SHORTCUTS_TOOL is ${ORVANE_SHORTCUTS_TOOL}, not the \
installed ${ORVANE_PACKAGED_TOOL}: build the package with the package preset \
(cmake --preset package && cmake --build --preset package --target package)")
    configure_file(${CMAKE_CURRENT_LIST_DIR}/PackageRefusal.cmake.in
                   ${PROJECT_BINARY_DIR}/PackageRefusal.cmake @ONLY)
    set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/PackageRefusal.cmake)
endif()
include(CPack)
