# Installing and the Debian package: `cmake --build build --target package` makes
# corvane_<version>_<arch>.deb in the build folder. Installed, the program finds its help pages
# in <prefix>/share/corvane and keeps its data in the user's data folder (base/AppEnv.h).

set(CORVANE_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(CORVANE_ICON_SIZES 16 22 24 32 48 64 128 256)

install(TARGETS corvane corvane-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/help/ DESTINATION ${CMAKE_INSTALL_DATADIR}/corvane/help)
install(FILES ${CORVANE_PACKAGING}/corvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CORVANE_PACKAGING}/corvane.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The bitmap icons come from the drawing the windows use.
add_executable(corvane-render-icon ${CORVANE_PACKAGING}/RenderIcon.cpp)
target_link_libraries(corvane-render-icon PRIVATE corvane_ui)
set(CORVANE_ICON_DIR ${CMAKE_BINARY_DIR}/packaging/icons)
set(CORVANE_ICON_FILES)
foreach(size ${CORVANE_ICON_SIZES})
  list(APPEND CORVANE_ICON_FILES ${CORVANE_ICON_DIR}/${size}x${size}/apps/corvane.png)
  install(FILES ${CORVANE_ICON_DIR}/${size}x${size}/apps/corvane.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_command(OUTPUT ${CORVANE_ICON_FILES}
                   COMMAND corvane-render-icon ${CORVANE_ICON_DIR} ${CORVANE_ICON_SIZES}
                   DEPENDS corvane-render-icon
                   COMMENT "Icons")

# Manual pages and the changelog go in compressed, without a time stamp, as Debian wants them.
set(CORVANE_GZIPPED)
foreach(source corvane.1 corvane-cli.1 changelog)
  set(gz ${CMAKE_BINARY_DIR}/packaging/${source}.gz)
  add_custom_command(OUTPUT ${gz}
                     COMMAND gzip -9n -c ${CORVANE_PACKAGING}/${source} > ${gz}
                     DEPENDS ${CORVANE_PACKAGING}/${source}
                     COMMENT "Compressing ${source}")
  list(APPEND CORVANE_GZIPPED ${gz})
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/packaging/corvane.1.gz ${CMAKE_BINARY_DIR}/packaging/corvane-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz ${CORVANE_PACKAGING}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/corvane)
add_custom_target(package_files ALL DEPENDS ${CORVANE_ICON_FILES} ${CORVANE_GZIPPED})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VENDOR Tolbeck)
set(CPACK_PACKAGE_CONTACT "Corvane developers <corvane@tolbeck.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "payroll and withheld individual income tax of a company")
set(CPACK_PACKAGE_DESCRIPTION
    "Corvane is the payroll clerk's program of one Chinese company: departments,\n\
employees and wage items, each month's wages with the individual income tax\n\
withheld, the tax ledger, other taxable payments and back pay, the monthly\n\
withholding tax returns, wage and tax queries exported to spreadsheets, wage\n\
data import, users, backups and an operations log. Its texts are in\n\
Simplified Chinese. corvane-cli offers the same from the command line.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://corvane.tolbeck.example/")
# The libraries come from what the programs really link (dpkg-shlibdeps); what they load at
# run time without linking it is named here: the CJK fonts of the windows and the printed
# returns, and Qt's own Chinese texts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
# Packaging takes what the build made (`cmake --build build` first) and builds nothing itself,
# so that the package's test (tests/package/) never rebuilds the tests and benchmarks.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)
