# What `cmake --install` puts where, and the Debian package that CPack builds
# from it (scripts/package). Paths follow GNUInstallDirs:
#   bin/                       kestrova, Neuro, VelConv, RunQVR
#   share/kestrova/            the data files of data/ (found through common::DataFile)
#   share/doc/kestrova/        README.md, LICENSE, NOTICE
#   share/man/man1/            kestrova.1.gz, written from kestrova's --help texts
#   share/applications/        desktop entries of the three windowed programs
#   share/icons/hicolor/scalable/apps/   their icons
#   share/metainfo/            the AppStream description

set(KESTROVA_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/kestrova)
set(KESTROVA_DOC_DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kestrova)

install(TARGETS kestrova Neuro VelConv RunQVR RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${KESTROVA_DATA_DESTINATION})
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/NOTICE
        DESTINATION ${KESTROVA_DOC_DESTINATION})

# The manual page, from the --help texts of the kestrova just built.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(manpage ${CMAKE_BINARY_DIR}/man/kestrova.1.gz)
add_custom_command(
  OUTPUT ${manpage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/manpage/make_manpage.py
          $<TARGET_FILE:kestrova> ${manpage}
  DEPENDS kestrova ${CMAKE_SOURCE_DIR}/tools/manpage/make_manpage.py
  COMMENT "Manual page of kestrova from its --help texts"
  VERBATIM)
add_custom_target(kestrova_manpage ALL DEPENDS ${manpage})
install(FILES ${manpage} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Desktop entries, icons and the AppStream description.
foreach(program RunQVR Neuro VelConv)
  install(FILES ${CMAKE_SOURCE_DIR}/desktop/org.kestrova.${program}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/desktop/org.kestrova.${program}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/desktop/org.kestrova.RunQVR.metainfo.xml
               ${CMAKE_BINARY_DIR}/desktop/org.kestrova.RunQVR.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/org.kestrova.RunQVR.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The installed copy at work: `cmake --install` of this tree into a
# temporary prefix, then the checks of scripts/check-install there (the same
# checks that scripts/package runs on the unpacked .deb).
add_test(NAME Install.BuildTree
         COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-install --build ${CMAKE_BINARY_DIR})
set_tests_properties(Install.BuildTree PROPERTIES LABELS install TIMEOUT 900)

# The Debian package. Its dependencies come from the shared libraries the
# programs link (dpkg-shlibdeps); the Swiss Ephemeris is loaded at run time
# when present, so it is recommended, not required; so is the font that has
# the astrological symbols the windows draw.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrova)
set(CPACK_PACKAGE_VENDOR "Kestrova Analyser developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "research tool for astrologers: birth charts against their controls")
set(CPACK_PACKAGE_DESCRIPTION
    "Kestrova Analyser loads the birth charts of people who share a trait or a life\n"
    "event, computes the sky at each birth moment with its own planetary theories,\n"
    "evaluates a model of astrological events into factors, makes one synthetic\n"
    "control chart per real chart, and trains a small neural network to tell the\n"
    "real charts from the controls. The network's reliability on charts it never\n"
    "learned is the study's result. Programs: Neuro (research module), VelConv\n"
    "(chart-file converter), RunQVR (launcher) and kestrova (command line).")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "Kestrova Analyser developers <kestrova@localhost>")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libswe2.0, swe-basic-data, fonts-dejavu-core")
include(CPack)
