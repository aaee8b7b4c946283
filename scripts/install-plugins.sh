#!/usr/bin/env bash
# Copies the plug-in bundles of both editions (the instrument and "Tollvane Dav MIDI") where hosts
# look for them, and the command-line tool to ~/.local/bin.
set -euo pipefail
build_dir="${1:-build}"

mkdir -p "$HOME/.vst3" "$HOME/.lv2" "$HOME/.local/bin"
for edition in "TollvaneDav:Tollvane Dav" "TollvaneDavMidi:Tollvane Dav MIDI"; do
    artefacts="$build_dir/${edition%%:*}_artefacts/Release" name="${edition#*:}"
    rm -rf "$HOME/.vst3/$name.vst3" "$HOME/.lv2/$name.lv2"
    cp -R "$artefacts/VST3/$name.vst3" "$HOME/.vst3/"
    cp -R "$artefacts/LV2/$name.lv2" "$HOME/.lv2/"
done
install -m 755 "$build_dir/source/cli/tollvane-dav" "$HOME/.local/bin/tollvane-dav"
# The tool looks for its drawing assets in ../share/tollvane-dav/assets beside its folder.
rm -rf "$HOME/.local/share/tollvane-dav/assets"
mkdir -p "$HOME/.local/share/tollvane-dav"
cp -R "$(dirname "$0")/../assets" "$HOME/.local/share/tollvane-dav/assets"
echo "Installed to ~/.vst3, ~/.lv2 and ~/.local/bin/tollvane-dav"
