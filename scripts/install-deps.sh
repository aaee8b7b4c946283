#!/usr/bin/env bash
# Installs the Debian packages the build, the app and the tests need; does nothing when they are
# all present. Uses sudo when not run as root.
set -euo pipefail

packages=(
    build-essential cmake pkg-config ccache
    juce-modules-source juce-tools ladspa-sdk
    libgtest-dev libbenchmark-dev
    clang-14 libclang-rt-14-dev
    xvfb xdotool xclip imagemagick
    lilv-utils lv2-dev jalv jackd2
    python3 python3-mido sox
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
# As root (a container, a CI runner) there may be no sudo at all: run apt-get directly.
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo -E)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q "${missing[@]}"
