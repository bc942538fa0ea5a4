# SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installation and the Debian package.
#
#   cmake --install <build> [--prefix <dir>]     program, menu entry, icons, AppStream metadata,
#                                                  manual page, copyright and changelog
#   cd <build> && cpack                            kestrum-calc_<version>_amd64.deb
#
# The installed program keeps its files in ~/.config/kestrum-calc; it knows itself installed by
# the menu entry installed beside its folder (see docs/files.md).
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/Changelog.cmake)

set(KESTRUM_APP_ID org.kestrum.calculator)
set(kestrum_packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(kestrum_generated_dir ${PROJECT_BINARY_DIR}/packaging)
set(kestrum_icon_dir ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
set(kestrum_desktop_entry_dir ${CMAKE_INSTALL_DATADIR}/applications)
# The package's name, not the project's: /usr/share/doc/kestrum-calc is where Debian looks.
set(kestrum_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/kestrum-calc)

kestrum_read_changelog(${PROJECT_SOURCE_DIR}/CHANGELOG)
configure_file(${kestrum_packaging_dir}/${KESTRUM_APP_ID}.metainfo.xml.in
               ${kestrum_generated_dir}/${KESTRUM_APP_ID}.metainfo.xml @ONLY)

# The manual page and the changelog are installed compressed, as Debian wants them: gzip -9,
# without the name and time stamp that would make the package differ from build to build.
set(kestrum_compressed "")
foreach(pair "docs/kestrum-calc.1|kestrum-calc.1" "CHANGELOG|changelog")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 source)
    list(GET pair 1 name)
    add_custom_command(
        OUTPUT ${kestrum_generated_dir}/${name}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${source} ${kestrum_generated_dir}/${name}
        COMMAND gzip -9nf ${kestrum_generated_dir}/${name}
        DEPENDS ${PROJECT_SOURCE_DIR}/${source}
        COMMENT "Compressing ${name}"
        VERBATIM)
    list(APPEND kestrum_compressed ${kestrum_generated_dir}/${name}.gz)
endforeach()
add_custom_target(kestrum_compressed_docs ALL DEPENDS ${kestrum_compressed})

install(TARGETS kestrum-calc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${kestrum_packaging_dir}/${KESTRUM_APP_ID}.desktop
        DESTINATION ${kestrum_desktop_entry_dir})
# Where the menu entry lies seen from the program's folder, the same under every prefix: the
# program that finds it there runs where it was installed (src/app/core/filelocation.cpp).
cmake_path(ABSOLUTE_PATH kestrum_desktop_entry_dir BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX}
           OUTPUT_VARIABLE kestrum_full_desktop_entry_dir)
file(RELATIVE_PATH kestrum_desktop_entry_from_bindir ${CMAKE_INSTALL_FULL_BINDIR}
     ${kestrum_full_desktop_entry_dir}/${KESTRUM_APP_ID}.desktop)
target_compile_definitions(kestrum_app_core
    PRIVATE KESTRUM_DESKTOP_ENTRY_FROM_BINDIR="${kestrum_desktop_entry_from_bindir}")
install(FILES ${kestrum_generated_dir}/${KESTRUM_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${kestrum_generated_dir}/kestrum-calc.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${kestrum_packaging_dir}/copyright ${kestrum_generated_dir}/changelog.gz
        DESTINATION ${kestrum_doc_dir})
install(FILES ${PROJECT_SOURCE_DIR}/resources/kestrum-calc.png
        DESTINATION ${kestrum_icon_dir}/48x48/apps)
install(FILES ${PROJECT_SOURCE_DIR}/resources/kestrum-calc.svg
        DESTINATION ${kestrum_icon_dir}/scalable/apps)

# The maintainer of the newest changelog entry, unless a packager names another.
set(KESTRUM_PACKAGE_CONTACT "${KESTRUM_CHANGELOG_MAINTAINER}"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrum-calc)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KESTRUM_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arithmetic calculator with a history and a docking keypad")
set(CPACK_PACKAGE_DESCRIPTION "Kestrum计算器 is a small desktop calculator with a Chinese interface.\n\
It evaluates arithmetic expressions, shows the result in red, keeps a history\n\
in which any line can be evaluated again, and offers a floating keypad that\n\
docks to the main window.")
set(CPACK_STRIP_FILES ON)
# kestrum-calc_<version>_<architecture>.deb
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The libraries linked (Qt, GMP, MPFR, MPFI, libxlsxwriter) come from dpkg-shlibdeps; the
# interface's CJK font and Qt's own Chinese texts (the edit boxes' menus) are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-zenhei, qt6-translations-l10n")
# The program asks Qt for X11 (XWayland on a Wayland desktop); where that display does not
# answer, Qt falls back to its Wayland platform, which this package brings.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
include(CPack)
