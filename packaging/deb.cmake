# The Debian package, made by `make deb` in a build folder of its own
# (Release, Debian's hardening flags, TAMARIND_DEBIAN_LAYOUT=ON) with
# CPack's DEB generator: everything the install rules above put below /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tamarind)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "liquid-crystal pocket game that doubles as a clock")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tamarind puts a small handheld game on the desktop: a honey-coloured case with
a liquid-crystal screen, GAME A, GAME B and TIME buttons and two big red
buttons, LEFT and RIGHT. Like a real one it is a clock most of the time and a
game when asked: a gardener carries a honey pot across a meadow and out
through the garden arch while bees fly their rounds above.
.
It shows the time of day, alarm, chronograph and date displays, plays two
games with their own high scores, runs fullscreen or in a small window of
the device's own shape, and reads its skin from a plain text file.
The headless driver tamarind-device plays the device from a script.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The dependencies are read from the programs' libraries (dpkg-shlibdeps);
# the sound layer opens SDL2 and libpulse itself, when sound is first
# needed, so those two are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, libpulse0")
# The dialogs ask for Arial and MS Sans Serif by name, which these replace
# metric for metric; Qt's Wayland platform for sessions without X11;
# xdg-open, through which Qt hands the documents, the configuration file
# and the links to the desktop's own programs (a bare desktop has none).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, qt6-wayland, xdg-utils")
# The project has no mail address of its own yet; the reserved .invalid
# domain names nobody's mailbox. Set this when the project has one.
set(TAMARIND_PACKAGE_MAINTAINER "Tamarind developers <maintainers@tamarind.invalid>" CACHE STRING
    "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TAMARIND_PACKAGE_MAINTAINER})
include(CPack)
