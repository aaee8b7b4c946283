#!/usr/bin/env bash
# The Debian package's contents, unpacked with `dpkg -x` into a scratch root (nothing installed):
#   unpack DEB ROOT            unpack, and check every part is where hosts and users look for it
#   lv2 ROOT                   lv2ls and lv2info find both editions with LV2_PATH into the root
#   tool ROOT BUILT_TOOL PYTHON COMPARE
#                              the unpacked tool finds its assets: its screenshot is the build's
#                              (assets beside it), and differs from one painted without assets
#   lintian DEB                lintian reports no errors (warnings are printed)
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
# Each edition: URI, name and binary
plugins=("http://brasket.invalid/plugins/tollvane-dav|Tollvane Dav|TollvaneDav.so"
         "http://brasket.invalid/plugins/tollvane-dav-midi|Tollvane Dav MIDI|TollvaneDavMidi.so")

unpack() {
    local deb=$1 root=$2
    [ -f "$deb" ] || fail "no package at $deb: run 'make package' first"
    rm -rf "$root"
    dpkg -x "$deb" "$root"
    local path
    for path in \
        "usr/lib/lv2/Tollvane Dav.lv2/TollvaneDav.so" "usr/lib/lv2/Tollvane Dav.lv2/manifest.ttl" \
        "usr/lib/vst3/Tollvane Dav.vst3/Contents/x86_64-linux/Tollvane Dav.so" \
        usr/bin/tollvane-dav usr/bin/tollvane-dav-standalone \
        usr/share/applications/tollvane-dav.desktop usr/share/icons/hicolor/256x256/apps/tollvane-dav.png \
        usr/share/man/man1/tollvane-dav.1.gz usr/share/man/man1/tollvane-dav-standalone.1.gz \
        usr/share/doc/tollvane-dav/copyright usr/share/doc/tollvane-dav/changelog.gz \
        "usr/share/tollvane-dav/assets/TollvaneLogo-SemiBold.otf" \
        "usr/lib/lv2/Tollvane Dav.lv2/assets/TollvaneLogo-SemiBold.otf" \
        "usr/lib/vst3/Tollvane Dav.vst3/Contents/Resources/assets/TollvaneLogo-SemiBold.otf" \
        "usr/lib/lv2/Tollvane Dav MIDI.lv2/TollvaneDavMidi.so" "usr/lib/lv2/Tollvane Dav MIDI.lv2/manifest.ttl" \
        "usr/lib/vst3/Tollvane Dav MIDI.vst3/Contents/x86_64-linux/Tollvane Dav MIDI.so" \
        "usr/lib/lv2/Tollvane Dav MIDI.lv2/assets/TollvaneLogo-SemiBold.otf" \
        "usr/lib/vst3/Tollvane Dav MIDI.vst3/Contents/Resources/assets/TollvaneLogo-SemiBold.otf"; do
        [ -f "$root/$path" ] || fail "the package has no $path"
    done
    # One copy of the assets: the bundles link to it.
    for path in "usr/lib/lv2/Tollvane Dav.lv2/assets" "usr/lib/vst3/Tollvane Dav.vst3/Contents/Resources/assets" \
                "usr/lib/lv2/Tollvane Dav MIDI.lv2/assets" "usr/lib/vst3/Tollvane Dav MIDI.vst3/Contents/Resources/assets"; do
        [ -L "$root/$path" ] || fail "$path is not a link to the shared assets"
    done
    # The bundles' binaries are stripped like the rest (a symbol table is what strip removes).
    for path in "usr/lib/lv2/Tollvane Dav.lv2/TollvaneDav.so" "usr/lib/vst3/Tollvane Dav.vst3/Contents/x86_64-linux/Tollvane Dav.so" \
                "usr/lib/lv2/Tollvane Dav MIDI.lv2/TollvaneDavMidi.so" \
                "usr/lib/vst3/Tollvane Dav MIDI.vst3/Contents/x86_64-linux/Tollvane Dav MIDI.so"; do
        ! readelf -S "$root/$path" | grep -q '\.symtab' || fail "$path is not stripped"
    done
    [ ! -e "$root/usr/share/tollvane-dav/assets/licenses" ] || fail "the licence notes went into the asset folder"
    local icon_size
    icon_size=$(identify -format '%wx%h' "$root/usr/share/icons/hicolor/256x256/apps/tollvane-dav.png")
    [ "$icon_size" = 256x256 ] || fail "the icon is $icon_size in the 256x256 folder"
    local exec_line
    exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/tollvane-dav.desktop")
    [ -x "$root/usr/bin/${exec_line%% *}" ] || fail "the desktop entry runs '$exec_line', which the package lacks"
    local version
    version=$(dpkg-deb -f "$deb" Version)
    [ "$(basename "$deb")" = "tollvane-dav_${version}_$(dpkg-deb -f "$deb" Architecture).deb" ] \
        || fail "file name $(basename "$deb") does not carry version $version"
    dpkg-deb -f "$deb" Depends | grep -q 'libc6' || fail "no library dependencies: $(dpkg-deb -f "$deb" Depends)"
    echo "ok: version $version, depends on $(dpkg-deb -f "$deb" Depends)"
}

lv2() {
    local root plugin uri name binary info
    root=$(realpath "$1")
    export LV2_PATH="$root/usr/lib/lv2"
    for plugin in "${plugins[@]}"; do
        IFS='|' read -r uri name binary <<<"$plugin"
        lv2ls | grep -qx "$uri" || fail "lv2ls does not list $uri in $LV2_PATH: $(lv2ls)"
        info=$(lv2info "$uri") || fail "lv2info failed on $uri"
        grep -qE "^\s*Name: *$name\s*$" <<<"$info" || fail "lv2info shows not the name $name: $info"
        grep -q "Binary: *file://$root/usr/lib/lv2/${name// /%20}.lv2/$binary" <<<"$info" \
            || fail "lv2info does not find the binary of $name in the root: $(grep Binary <<<"$info")"
        # The one program has a name; the maker's links do not point at the data file itself.
        grep -A1 "Presets:" <<<"$info" | grep -q "Current settings" || fail "$name's preset has no name: $(grep -A1 Presets: <<<"$info")"
        ! grep -q "Author \(Email\|Homepage\): *file://" <<<"$info" || fail "$name: $(grep 'Author' <<<"$info")"
        echo "ok: lv2ls and lv2info find $name in the root, its preset named"
    done
}

tool() {
    local root=$1 built=$2 python=$3 compare=$4 work
    work=$(mktemp -d)
    trap 'rm -rf "$work"' RETURN
    "$root/usr/bin/tollvane-dav" screenshot --out "$work/unpacked.png"
    "$built" screenshot --out "$work/build.png"
    # The build's tool finds the assets beside it; a copy alone in a folder finds none.
    cp "$built" "$work/lonely-tool"
    "$work/lonely-tool" screenshot --out "$work/no-assets.png"
    "$python" "$compare" "$work/unpacked.png" "$work/build.png" 0 0 980 700 "$work/diff.png" >/dev/null \
        || fail "the unpacked tool paints differently from the build's tool (assets not found?)"
    ! "$python" "$compare" "$work/no-assets.png" "$work/build.png" 0 0 980 700 "$work/diff.png" >/dev/null 2>&1 \
        || fail "a tool without assets paints the same: the check cannot see missing assets"
    "$root/usr/bin/tollvane-dav" generate --bars 2 --out "$work/loop.mid" || fail "the unpacked tool cannot generate"
    echo "ok: the unpacked tool paints with the shared assets and generates"
}

lintian_check() {
    local deb=$1 report
    command -v lintian >/dev/null || fail "lintian is missing (scripts/install-deps.sh --daw installs it)"
    report=$(lintian --no-cfg --display-level '>=warning' "$deb" 2>&1) || true
    echo "$report"
    ! grep -q '^E: ' <<<"$report" || fail "lintian reports errors"
    echo "ok: lintian reports no errors"
}

case "${1:-}" in
    unpack) unpack "$2" "$3" ;;
    lv2) lv2 "$2" ;;
    tool) tool "$2" "$3" "$4" "$5" ;;
    lintian) lintian_check "$2" ;;
    *) echo "usage: $0 unpack|lv2|tool|lintian ..." >&2; exit 2 ;;
esac
