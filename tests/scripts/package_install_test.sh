#!/usr/bin/env bash
# The Debian package installed for real: `dpkg -i` as root, Ardour's headless scan finds the VST3
# and the LV2 of both editions in the system folders (no plug-in path of ours given), the MIDI
# edition's with a MIDI output, then `dpkg -r` removes it and
# the system folders hold what they held before. Skipped (77) when not root, or when the package
# or anything at its paths is already on the machine: this test never touches what it did not put.
#
# usage: package_install_test.sh DEB
set -euo pipefail
deb=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
fail() { echo "FAIL: $*" >&2; exit 1; }

[ -f "$deb" ] || fail "no package at $deb: run 'make package' first"
[ "$(id -u)" -eq 0 ] || { echo "SKIP: installing a package needs root (CI runs as root)"; exit 77; }
command -v ardour7-lua >/dev/null || fail "ardour7-lua is missing (scripts/install-deps.sh --daw installs Ardour)"
status() { dpkg-query -W -f='${db:Status-Status}' tollvane-dav 2>/dev/null || true; }
case "$(status)" in
    "" | not-installed) ;;
    *) echo "SKIP: tollvane-dav is already on this machine ($(status)); not touching it"; exit 77 ;;
esac
paths=("/usr/lib/lv2/Tollvane Dav.lv2" "/usr/lib/vst3/Tollvane Dav.vst3"
       "/usr/lib/lv2/Tollvane Dav MIDI.lv2" "/usr/lib/vst3/Tollvane Dav MIDI.vst3" /usr/bin/tollvane-dav
       /usr/bin/tollvane-dav-standalone /usr/share/tollvane-dav)
for path in "${paths[@]}"; do
    [ ! -e "$path" ] || { echo "SKIP: $path exists already; not touching it"; exit 77; }
done

# What the package could leave behind; only our own names, since other software may be installed
# meanwhile.
snapshot() {
    find /usr/lib/lv2 /usr/lib/vst3 -maxdepth 1 2>/dev/null || true
    find /usr/bin /usr/share /usr/share/applications /usr/share/icons/hicolor/256x256/apps \
         /usr/share/man/man1 /usr/share/doc -maxdepth 1 -name 'tollvane-dav*' 2>/dev/null || true
}
work=$(mktemp -d)
snapshot | sort >"$work/before"
installed=
cleanup() {
    [ -z "$installed" ] || dpkg -r tollvane-dav >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

installed=1
dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -i failed"; }
[ "$(status)" = installed ] || fail "after dpkg -i the package is '$(status)'"
echo "ok: installed"

# Ardour's configuration and scan cache stay in the scratch folder; no LV2_PATH: Ardour looks in
# its default folders, as for a user.
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data" HOME="$work"
export TOLLVANE_SESSION_DIR="$work/session"
unset LV2_PATH
# Ardour scans each VST3 bundle it finds with its scanner, which writes the cache it reads.
for bundle in "/usr/lib/vst3/Tollvane Dav.vst3" "/usr/lib/vst3/Tollvane Dav MIDI.vst3"; do
    LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner "$bundle" \
        >"$work/scan.log" 2>&1 || { cat "$work/scan.log" >&2; fail "Ardour's VST3 scanner failed on $bundle"; }
done
timeout 120 ardour7-lua "$here/../daw/list_plugins.lua" >"$work/list.log" 2>&1 \
    || { cat "$work/list.log" >&2; fail "ardour7-lua failed"; }
# Ardour gives no path for LV2 plug-ins (lilv's default folders are searched: HOME is empty).
tab=$'\t'
for name in "Tollvane Dav" "Tollvane Dav MIDI"; do
    grep -q "^plugin LV2 $name$tab" "$work/list.log" || { cat "$work/list.log" >&2; fail "Ardour does not list the LV2 $name"; }
    grep -q "^plugin VST3 $name$tab.*/usr/lib/vst3/$name.vst3/" "$work/list.log" \
        || { cat "$work/list.log" >&2; fail "Ardour does not list the VST3 $name in /usr/lib/vst3"; }
    grep -qx "inserted LV2 $name" "$work/list.log" && grep -qx "inserted VST3 $name" "$work/list.log" \
        || { cat "$work/list.log" >&2; fail "Ardour could not insert both formats of $name"; }
done
grep "^plugin" "$work/list.log"
echo "ok: Ardour finds and inserts the installed LV2 and VST3 of both editions"
# The instrument has no MIDI output, the MIDI edition one.
for entry in "LV2 Tollvane Dav${tab}0" "VST3 Tollvane Dav${tab}0" "LV2 Tollvane Dav MIDI${tab}1" "VST3 Tollvane Dav MIDI${tab}1"; do
    grep -qx "midiout $entry" "$work/list.log" \
        || fail "Ardour's MIDI outputs: $(grep '^midiout' "$work/list.log" | tr '\t' ' '), expected '${entry//$tab/ }'"
done
echo "ok: Ardour sees the MIDI edition's MIDI output, and none on the instrument"
# Ardour builds the LV2's controls from the parameters' types: choices step through whole values,
# the audio switch is a switch, the knobs are continuous.
for entry in "key integer=true" "section integer=true" "style integer=true" "playMode integer=true" \
             "fillLength integer=true" "audioBypass toggled=true" "density integer=false" "swing toggled=false"; do
    read -r id expected <<<"$entry"
    grep -q "^lv2param $id .*$expected" "$work/list.log" \
        || fail "Ardour's control for the LV2's $id: $(grep "^lv2param $id " "$work/list.log"), expected $expected"
done
echo "ok: Ardour steps the LV2's choices and switch as such"

dpkg -r tollvane-dav >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -r failed"; }
installed=
case "$(status)" in
    "" | not-installed) ;;
    *) fail "after dpkg -r the package is '$(status)'" ;;
esac
snapshot | sort >"$work/after"
diff "$work/before" "$work/after" >&2 || fail "the system folders differ after removal"
echo "ok: removed; the system folders are as before"
echo "PASS"
