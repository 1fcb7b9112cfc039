#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Corvala need. Safe to run
# again: when everything is present it only checks and returns. clang and libclang-rt-dev (its
# runtime libraries, libFuzzer among them) build the fuzz targets of scripts/fuzz.sh. ffmpeg writes
# the demo courses' movies; the player plays them through GStreamer (its development files, and the
# plugins that read AVI files and decode their pictures and sound). The movie benchmark compares it
# with gst-play-1.0 (gstreamer1.0-plugins-base-apps) and with the other players that were candidates, Qt
# Multimedia and libmpv. The sound tests play into a PulseAudio server of their own that outputs to
# nothing, and ask it with pactl.
# The player finds running programs, and the size of the screen it starts on (RandR), through libxcb; tests start Xvfb servers of their own, and the
# walk through the demo gives its input with xdotool. python3-pyatspi reads what a screen reader
# finds on the player's screens through AT-SPI, whose buses at-spi2-core starts.
# dpkg-dev's dpkg-shlibdeps gives the Debian package its library dependencies; desktop-file-utils
# checks its desktop entry. The tests of the store for many seats start a PostgreSQL 15 server of
# their own (postgresql-15, which brings psql); the player talks to it through libpq (libpq-dev).
# The tests of corvala-tool results send post to a learning-record store of their own, a Node
# program (nodejs) that checks every statement with Learning Locker's xapi-validation, which npm
# puts in build/npm at a fixed version.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-image-formats-plugins libqt6svg6
  libgif-dev libsqlite3-dev libxcb1-dev libxcb-randr0-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-dejavu
  python3-dbfread python3-dbf pgdbf
  imagemagick poppler-utils xdg-utils
  clang libclang-rt-dev
  ffmpeg gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev gstreamer1.0-plugins-base-apps libmpv-dev
  pulseaudio pulseaudio-utils
  xvfb xdotool dbus-daemon at-spi2-core python3-pyatspi
  dpkg-dev desktop-file-utils
  postgresql-15 libpq-dev
  nodejs
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

# Debian's npm, unless another npm came with Node already.
if ! command -v npm >/dev/null; then
  missing+=(npm)
fi

if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

xapi_validation_version=2.1.4
npm_folder="$(cd "$(dirname "$0")/.." && pwd)/build/npm"
installed="$npm_folder/node_modules/xapi-validation/package.json"
if ! grep -q "\"version\":\"$xapi_validation_version\"" "$installed" 2>/dev/null; then
  echo "Installing xapi-validation $xapi_validation_version into $npm_folder"
  mkdir -p "$npm_folder"
  npm install --prefix "$npm_folder" --no-save --no-audit --no-fund --loglevel=error \
    "xapi-validation@$xapi_validation_version"
fi
