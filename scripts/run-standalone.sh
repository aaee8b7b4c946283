#!/usr/bin/env bash
# Launches the built standalone app; explains instead of crashing when there is no display.
set -euo pipefail
build_dir="${1:-build}"
app="$build_dir/TollvaneDav_artefacts/Release/Standalone/Tollvane Dav"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "make run: no display (DISPLAY is not set), so the Tollvane Dav window cannot open." >&2
    echo "Run it from a desktop session, or under a virtual display:" >&2
    echo "  Xvfb :99 & DISPLAY=:99 make run" >&2
    exit 1
fi

exec "$app"
