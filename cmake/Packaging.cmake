# Installation layout and the Debian package (cmake --build BUILD --target package).
include(GNUInstallDirs)

set(MDR_APP_ID jp.example.midori_cho.mdrE5)
set(MDR_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS mdrE5 mdrE5cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# mdrE5cli loads its print module from its own folder.
install(TARGETS mdrE5cli-print LIBRARY DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${MDR_PACKAGING}/${MDR_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${MDR_PACKAGING}/mdrE5.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
configure_file(${MDR_PACKAGING}/${MDR_APP_ID}.metainfo.xml ${CMAKE_BINARY_DIR}/${MDR_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${MDR_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/data/tax-rules.csv DESTINATION ${CMAKE_INSTALL_DATADIR}/mdre5)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/doc/manual/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/mdre5/manual)

# The man page of mdrE5cli, made from the usage it prints.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/mdrE5cli.1.gz
  COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:mdrE5cli> -DVERSION=${PROJECT_VERSION}
          -DOUT=${CMAKE_BINARY_DIR}/mdrE5cli.1 -P ${MDR_PACKAGING}/ManPage.cmake
  COMMAND gzip -n -9 -f ${CMAKE_BINARY_DIR}/mdrE5cli.1
  DEPENDS mdrE5cli ${MDR_PACKAGING}/ManPage.cmake
  COMMENT "Writing the man page of mdrE5cli")
add_custom_target(manpage ALL DEPENDS ${CMAKE_BINARY_DIR}/mdrE5cli.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/mdrE5cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mdre5)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "mdrE5 developers <mdre5@midori-cho.example.jp>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "double-entry bookkeeping for the blue tax return")
set(CPACK_PACKAGE_DESCRIPTION "A desktop double-entry bookkeeping program for Japanese sole
proprietors (mdrE5), with its headless twin mdrE5cli and a Japanese manual.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts the screens and reports use, and the platform plugins a desktop start needs.
# libssl3: the libcrypto the journal history's hashing loads when it runs (not linked, so not found
# among the linked libraries).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipaexfont, qt6-qpa-plugins, libssl3")
set(CPACK_STRIP_FILES ON)
include(CPack)
