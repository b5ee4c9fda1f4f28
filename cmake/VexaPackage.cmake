# The Debian package, made from an install by `cpack -G DEB` in the build folder: vexa3d_VERSION_ARCH.deb,
# its dependencies computed by dpkg-shlibdeps from the programs it holds.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vexa3d)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Vexa 3D developers")
set(CPACK_PACKAGE_CONTACT "${VEXA_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside the libraries dpkg-shlibdeps finds: those of the Python module (python/), where it is built.
if(VEXA_PYTHON_DEPENDS)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${VEXA_PYTHON_DEPENDS}")
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "workbench for a three-dimensional cellular automaton
Vexa 3D computes a cellular automaton in three dimensions with four cell
states: dead, blue, red and green. Build a universe of up to 28 x 28 x 28
cells plane by plane, write the rules by which cells die or change colour,
choose which neighbours a cell counts, and watch the universe run as a
rotatable perspective picture of shaded cubes. The interface is German and
reproduces a DOS program of 640 x 480 pixels in 16 colours.
.
The package holds the program in two builds (vexa3d, and vexa3d87 on the
hardware floating-point unit), the batch runner vexa3d-run, the script
runner vexa3d-script and, where it was built, the Python module vexa3d.")
include(CPack)
