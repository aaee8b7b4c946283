#!/usr/bin/env bash
# Copies the plug-in bundles where hosts look for them, and the command-line tool to ~/.local/bin.
set -euo pipefail
build_dir="${1:-build}"
artefacts="$build_dir/TollvaneDav_artefacts/Release"

mkdir -p "$HOME/.vst3" "$HOME/.lv2" "$HOME/.local/bin"
rm -rf "$HOME/.vst3/Tollvane Dav.vst3" "$HOME/.lv2/Tollvane Dav.lv2"
cp -R "$artefacts/VST3/Tollvane Dav.vst3" "$HOME/.vst3/"
cp -R "$artefacts/LV2/Tollvane Dav.lv2" "$HOME/.lv2/"
install -m 755 "$build_dir/source/cli/tollvane-dav" "$HOME/.local/bin/tollvane-dav"
# The tool looks for its drawing assets in ../share/tollvane-dav/assets beside its folder.
rm -rf "$HOME/.local/share/tollvane-dav/assets"
mkdir -p "$HOME/.local/share/tollvane-dav"
cp -R "$(dirname "$0")/../assets" "$HOME/.local/share/tollvane-dav/assets"
echo "Installed to ~/.vst3, ~/.lv2 and ~/.local/bin/tollvane-dav"
