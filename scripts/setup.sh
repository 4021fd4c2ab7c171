#!/usr/bin/env bash
# Installs every Debian 12 package that building and testing Sonarik needs. The one list lives
# here so that the README's commands and CI install the same things.
set -euo pipefail

packages=(
  cmake
  ninja-build
  ccache               # CI and repeated builds reuse unchanged objects
  g++
  clang
  clang-format         # .ci/run checks every source file against .clang-format
  libclang-rt-14-dev   # libFuzzer and the sanitizer runtimes for clang
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  qt6-base-dev
  qt6-serialport-dev
  qt6-multimedia-dev
  qt6-charts-dev       # the diagnosis window's plot
  libqt6opengl6-dev    # Qt Charts finds its OpenGL parts through this package
  qt6-translations-l10n  # Qt's own dialog buttons in the window's language
  python3
  pkg-config
  dosfstools           # fatlabel and mkfs.vfat: the SD card's label and format
  udisks2              # udisksctl: unmount and mount a card around its format without root
  sox                  # the sound conversion benchmark compares against it
  libsndfile1-dev      # reading sound files of every kind (simulation, conversion) and writing WAV files
  help2man             # the man pages, from the programs' --help
  desktop-file-utils   # desktop-file-validate: the menu entry
  appstream            # appstreamcli: the AppStream metadata
  shared-mime-info     # update-mime-database: the project file type
  dpkg-dev             # dpkg-shlibdeps: the .deb's dependencies (cpack -G DEB)
  file                 # dpkg-shlibdeps and cpack inspect the programs with it
  hyperfine            # timing sonarik-cli from the shell
  fonts-liberation2    # metric-compatible stand-in for Arial on the printout
  poppler-utils        # pdftotext: the printout tests read the PDF back
  libsoxr-dev          # changing a sound's sample rate
  pulseaudio           # the sound output tests play into a null sink of a daemon they start
  pulseaudio-utils     # pactl and parec: those tests wait for the daemon and record what it heard
  xvfb                 # the window tests on a real X server (scripts/with_display.sh)
  xauth                # the X server's access cookie for those tests
  openbox              # a light window manager: frames and the work area that windows fit into
  x11-utils            # xprop: with_display.sh waits for the window manager's work area
  libebur128-dev       # the sounds' loudness (EBU R128)
  libxtst-dev          # the keyboard-only window test types its keys through the X server
  dbus                 # dbus-run-session: the accessibility walk's private session bus
  at-spi2-core         # the desktop's accessibility bus, which screen readers read
  python3-pyatspi      # the walk reads that bus through it
)

if [[ $(id -u) -ne 0 ]]; then
  exec sudo "$0" "$@"
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${packages[@]}"
