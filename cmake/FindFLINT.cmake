# Debian's libflint-dev ships no pkg-config file and no CMake package, so the
# library and its headers are looked up by hand. FLINT's public headers include
# gmp.h and mpfr.h, and its inline functions call GMP, so both come along.
#
# FLINT's ball arithmetic (arb, Debian's libflint-arb-dev) is still a library
# of its own there, libflint-arb, with its headers straight under include/.
#
# Defines FLINT_FOUND and the imported targets FLINT::FLINT and FLINT::ARB.
find_path(FLINT_INCLUDE_DIR NAMES flint/flint.h)
find_library(FLINT_LIBRARY NAMES flint)
find_path(FLINT_ARB_INCLUDE_DIR NAMES arb_fmpz_poly.h PATH_SUFFIXES arb)
find_library(FLINT_ARB_LIBRARY NAMES flint-arb arb)
find_path(GMP_INCLUDE_DIR NAMES gmp.h)
find_library(GMP_LIBRARY NAMES gmp)
find_library(MPFR_LIBRARY NAMES mpfr)

if(FLINT_INCLUDE_DIR AND EXISTS ${FLINT_INCLUDE_DIR}/flint/flint.h)
    file(STRINGS ${FLINT_INCLUDE_DIR}/flint/flint.h flint_version_line
         REGEX "^#define FLINT_VERSION \"[0-9.]+\"")
    string(REGEX REPLACE ".*\"([0-9.]+)\".*" "\\1" FLINT_VERSION "${flint_version_line}")
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(FLINT
    REQUIRED_VARS FLINT_LIBRARY FLINT_INCLUDE_DIR GMP_LIBRARY GMP_INCLUDE_DIR MPFR_LIBRARY
                  FLINT_ARB_LIBRARY FLINT_ARB_INCLUDE_DIR
    VERSION_VAR FLINT_VERSION)

if(FLINT_FOUND AND NOT TARGET FLINT::FLINT)
    add_library(FLINT::FLINT UNKNOWN IMPORTED)
    set_target_properties(FLINT::FLINT PROPERTIES
        IMPORTED_LOCATION ${FLINT_LIBRARY}
        INTERFACE_INCLUDE_DIRECTORIES "${FLINT_INCLUDE_DIR};${GMP_INCLUDE_DIR}"
        INTERFACE_LINK_LIBRARIES "${GMP_LIBRARY};${MPFR_LIBRARY}")
endif()
if(FLINT_FOUND AND NOT TARGET FLINT::ARB)
    add_library(FLINT::ARB UNKNOWN IMPORTED)
    set_target_properties(FLINT::ARB PROPERTIES
        IMPORTED_LOCATION ${FLINT_ARB_LIBRARY}
        INTERFACE_INCLUDE_DIRECTORIES "${FLINT_ARB_INCLUDE_DIR}"
        INTERFACE_LINK_LIBRARIES FLINT::FLINT)
endif()
mark_as_advanced(FLINT_INCLUDE_DIR FLINT_LIBRARY GMP_INCLUDE_DIR GMP_LIBRARY MPFR_LIBRARY
                 FLINT_ARB_INCLUDE_DIR FLINT_ARB_LIBRARY)
