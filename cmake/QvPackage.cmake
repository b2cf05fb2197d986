# Debian package of the whole installation: the four programs, the help, the guide, the man
# pages, the desktop entry and the icon. Built with `cpack -G DEB` in a build folder.

set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VENDOR "Quorvane")
set(CPACK_PACKAGE_CONTACT "Quorvane developers <quorvane@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hypertext documentation system: viewer and console tools")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Quorvane shows hypertext documents written as plain-text source files of tagged nodes. "
  "The package holds the viewer qvpm, the console programs qvindex, qvxref and qvtree, "
  "the viewer's help, a guide that shows every feature, and manual pages.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION doc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, fonts-liberation2, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client, fonts-terminus-otb")
include(CPack)
