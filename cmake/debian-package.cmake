# SPDX-License-Identifier: Apache-2.0
# A quick Debian package without the packaging tools: `cpack -G DEB` in a
# Release build directory gives qira-dmcode_<version>_<arch>.deb of everything
# `cmake --install` installs, under /usr. The package to hand on is the one
# debian/ builds (scripts/build-deb.sh); the fields here follow debian/control.

set(QIRA_PACKAGE_MAINTAINER "qira-dmcode developers <qira-dmcode@example.org>"
    CACHE STRING "Maintainer field of the Debian package: Name <address>")

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${QIRA_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QIRA_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/qira-dmcode/qira-dmcode)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "DataMatrix marker generator for robot navigation codes
qira-dmcode makes the printable DataMatrix (ECC 200) markers that mobile
robots find their way by, fixed to floors and racks: ground codes typed, read
from a CSV file or laid out as a turned step grid, rack code rows, cross codes
and codes spaced along a line. Every marker is read back before it is kept.
Markers are saved as PNG and SVG files, as a PDF of 60 mm pages and as A4
print sheets with a site map; printed sheets are checked from scans and
printers calibrated to print true to size.
.
The package holds the window (qira-dmcode) and a command-line tool
(qira-dmcode-cli) that makes the same markers without a display.")

# The libraries come from the binaries (dpkg-shlibdeps); what they load at run
# time is named here, as debian/control names it: the caption font (黑体 is
# WenQuanYi Zen Hei on Debian) is needed; the TIFF reader of the print check
# and Qt's own Chinese texts (OK, Cancel, the file dialog) are welcome but not
# needed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-zenhei")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt5-image-formats-plugins, qttranslations5-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

if(UNIX AND NOT APPLE)
    set(CPACK_GENERATOR DEB)
endif()
include(CPack)
