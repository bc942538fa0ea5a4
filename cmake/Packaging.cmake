# Installation and the Debian package.
#
#   cmake --install <build> [--prefix <dir>]     program, menu entry, icons, AppStream metadata
#   cd <build> && cpack                            kestrum-calc_<version>_amd64.deb
#
# The installed program keeps its files in ~/.config/kestrum-calc whenever it cannot write into
# its own folder (see README.md, "Where it keeps your files").
include(GNUInstallDirs)

set(KESTRUM_APP_ID org.kestrum.Calculator)
set(kestrum_packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(kestrum_icon_dir ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

install(TARGETS kestrum-calc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${kestrum_packaging_dir}/${KESTRUM_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${kestrum_packaging_dir}/${KESTRUM_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/resources/kestrum-calc.png
        DESTINATION ${kestrum_icon_dir}/48x48/apps)
install(FILES ${PROJECT_SOURCE_DIR}/resources/kestrum-calc.svg
        DESTINATION ${kestrum_icon_dir}/scalable/apps)

set(KESTRUM_PACKAGE_CONTACT "Kestrum Calculator developers <developers@kestrum.invalid>"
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
# The Qt libraries come from dpkg-shlibdeps; the interface's CJK font is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-wqy-zenhei)
include(CPack)
