#!/usr/bin/env bash
# Installs the Debian packages the build, the app and the tests need; does nothing when they are
# all present. Uses sudo when not run as root. `--daw` adds what `make host-test` and
# `make package-test` need.
set -euo pipefail

packages=(
    build-essential cmake pkg-config ccache
    juce-modules-source juce-tools ladspa-sdk
    libgtest-dev libbenchmark-dev
    clang-14 libclang-rt-14-dev
    xvfb xdotool xclip imagemagick x11-xserver-utils
    lilv-utils lv2-dev jalv jackd2
    python3 python3-mido sox
    python3-gi gir1.2-gtk-3.0
    libpng-dev libjpeg-dev libgif-dev
    python3-numpy python3-pil
    man-db
)

# With --daw also the DAW that `make host-test` and `make package-test` run the plug-in in
# (headless Ardour), and the Debian package checker.
daw_packages=(ardour lintian)

is_installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

missing=()
for package in "${packages[@]}"; do
    is_installed "$package" || missing+=("$package")
done
missing_daw=()
if [ "${1:-}" = "--daw" ]; then
    for package in "${daw_packages[@]}"; do
        is_installed "$package" || missing_daw+=("$package")
    done
fi

if [ ${#missing[@]} -eq 0 ] && [ ${#missing_daw[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]} ${missing_daw[*]}"
# As root (a container, a CI runner) there may be no sudo at all: run apt-get directly.
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo -E)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
if [ ${#missing[@]} -gt 0 ]; then
    "${as_root[@]}" apt-get install -y -q "${missing[@]}"
fi
# The headless session tool needs none of Ardour's recommendations (about 110 MB instead of far more).
if [ ${#missing_daw[@]} -gt 0 ]; then
    "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing_daw[@]}"
fi
