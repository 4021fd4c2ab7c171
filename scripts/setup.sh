#!/usr/bin/env bash
# Installs every Debian 12 package that building and testing Sonarik needs. The one list lives
# here so that the README's commands and CI install the same things.
set -euo pipefail

packages=(
  cmake
  ninja-build
  g++
  clang
  libclang-rt-14-dev   # libFuzzer and the sanitizer runtimes for clang
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  qt6-base-dev
  qt6-serialport-dev
  qt6-multimedia-dev
  python3
  pkg-config
  dosfstools           # fatlabel and mkfs.vfat: the SD card's label and format
  udisks2              # udisksctl: unmount and mount a card around its format without root
  sox                  # the sound conversion benchmarks compare against it
  libsndfile1-dev      # reading sound files of every kind and writing WAV files
  libsoxr-dev          # changing a sound's sample rate
)

if [[ $(id -u) -ne 0 ]]; then
  exec sudo "$0" "$@"
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${packages[@]}"
