# SPDX-License-Identifier: GPL-3.0-or-later
# `make package`: a Debian package winnow2_<version>_<architecture>.deb of what Install.cmake
# installs, its library dependencies found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME winnow2)
set(CPACK_PACKAGE_VERSION "${WINNOW_BUILD_VERSION}")
set(CPACK_PACKAGE_VENDOR "Winnow2 developers")
set(CPACK_PACKAGE_CONTACT "Winnow2 developers <winnow2@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "stock-screening workstation")
set(CPACK_PACKAGE_DESCRIPTION
    "Winnow2 reads the price histories of many securities from MetaStock and\n"
    "Computrac data directories and from ASCII and Excel text price files,\n"
    "lists one issue per worksheet row and computes signal columns for every\n"
    "issue: Alpha and Beta against an index row, volume signals, standard\n"
    "deviation, volatility, rating and prices. The rows can be ranked and\n"
    "filtered and the issues charted. The winnow2-cli program runs the same\n"
    "screening in batch.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see it: Qt's SVG plugins draw the icons.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
