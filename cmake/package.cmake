# The Debian package: `cpack -G DEB` in the build folder writes sonarik_VERSION_ARCH.deb from
# what `cmake --install` installs. dpkg-shlibdeps finds the libraries the programs link (the Qt
# modules among them); the Qt plugins that are loaded at run time are named here, because no
# linker sees them: the platform plugins, without which the window cannot open.
set(CPACK_PACKAGE_NAME sonarik)
set(CPACK_PACKAGE_VENDOR "The Sonarik developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "configures the QTX-1 sound, light and motor module of RC models")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Sonarik configures the QTX-1, a sound, light and motor module for radio-controlled models.\n"
  "A project holds the sounds of the module's 163 slots, the outputs, functions, sequences,\n"
  "throttle curves and settings; Sonarik writes it to the module's SD card or sends it over the\n"
  "data cable. The package holds the window sonarik and the command-line tool sonarik-cli.")
set(SONARIK_PACKAGE_MAINTAINER "The Sonarik developers <sonarik@example.org>"
  CACHE STRING "Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${SONARIK_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SONARIK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The simulation and the preview both play through Qt Multimedia's PulseAudio output (libpulse0
# comes with the library through shlibdeps); what they need besides is a sound server, PulseAudio
# or PipeWire's PulseAudio service. The preview decodes the files itself, so no GStreamer plugin
# is needed for it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "bash-completion, qt6-translations-l10n, pulseaudio | pipewire-pulse")
# Formatting and labelling a card go through the disk service; the FAT tools do it without it.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "udisks2, dosfstools, libglib2.0-bin")
set(CPACK_STRIP_FILES ON)
include(CPack)
