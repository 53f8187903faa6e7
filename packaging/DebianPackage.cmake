# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, made by CPack from the build that the tests ran on:
#   cpack -G DEB --config build/CPackConfig.cmake   ->  tallyclock_<version>_<arch>.deb
# Library dependencies come from dpkg-shlibdeps; what the program loads at run
# time (plugins, data, helpers) is listed here, since no linker sees it.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(TALLYCLOCK_PACKAGE_MAINTAINER "The Tallyclock developers <tallyclock@users.noreply.github.com>"
  CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TALLYCLOCK_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TALLYCLOCK_HOMEPAGE_URL}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "three timers with spoken alarms, in Japanese")
set(CPACK_PACKAGE_DESCRIPTION
  "Tallyclock is a small desktop multi-timer with a Japanese user interface.
Each of its three rows shows a clock, the time elapsed since a start or the
time remaining until an end, and fires the alarms of its named setting: a
sound, a spoken text or a command. It can hide in the notification area and
move the running displays into a small always-on-top window.")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6svg6, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, sound-theme-freedesktop, espeak-ng-data, fonts-ipafont-gothic, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "gstreamer1.0-pulseaudio | gstreamer1.0-pipewire, qt6-translations-l10n, qt6-wayland, speech-dispatcher")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "speech-dispatcher-espeak-ng")
include(CPack)
