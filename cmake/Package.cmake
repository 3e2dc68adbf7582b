# The Debian package, built by scripts/package.sh (cpack -G DEB) into the
# build folder as kvilon_<version>_<architecture>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kvilon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Kvilon team")
set(KV_PACKAGE_MAINTAINER "The Kvilon team <kvilon@users.noreply.github.com>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KV_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator for integer matrices")
set(CPACK_PACKAGE_DESCRIPTION
    "Kvilon is a desktop calculator for integer matrices of up to 100 rows and
100 columns, for students and teachers of linear algebra. It adds, subtracts
and multiplies matrices, multiplies them by a number, transposes them,
computes exact determinants, inverts a matrix as its adjugate with the
divisor shown apart, and solves square linear systems by Cramer's rule.
Matrices are saved to and opened from small .kv files.

Every element is a signed 32-bit integer whose arithmetic wraps modulo 2^32.
The interface is in Russian.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/kvilon/kvilon)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageStrip.cmake)
# CPack hands the script only the variables named CPACK_*.
set(CPACK_KV_STRIP ${CMAKE_STRIP})

# The libraries come from the binary (dpkg-shlibdeps); what it cannot see is
# what the program looks up by name at run time: the fonts that stand in for
# the layouts' Windows fonts (ui/application.cpp, registerFontSubstitutes)
# and Qt's Russian texts, qtbase_ru.qm. Tried without each:
# - no Liberation: the layouts fall back to DejaVu Sans, which is wider, and
#   captions are cut ("Транспонировать" needs 102 pixels of its button's 95,
#   the warning of "Решение СЛАУ" 260 of 249): Depends;
# - no DejaVu: "⚠" and the editor's arrows have no glyph in any other font
#   installed and show as boxes: Depends (fontconfig itself pulls it in or
#   one of a few others);
# - no Comic Neue: the one caption in "Comic Sans MS" comes out in DejaVu
#   Sans and still fits: Recommends;
# - no qt6-translations-l10n (13 MB for one .qm file): the standard buttons
#   and the file dialog speak English ("Yes", "Cancel", "old.kv already
#   exists"), readable and laid out as well: Recommends.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation | fonts-liberation2, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-comic-neue, qt6-translations-l10n")

# No maintainer scripts: the icon, menu and MIME caches are refreshed by the
# file triggers that Debian's hicolor-icon-theme, desktop-file-utils and
# shared-mime-info declare on /usr/share/icons/hicolor,
# /usr/share/applications and /usr/share/mime/packages. Where a package is
# missing, so is the cache it keeps.

include(CPack)
