#!/usr/bin/env bash
# Runs the built LV2 bundle in jalv, a real LV2 host that loads the binary, on a JACK server with
# the dummy driver, and checks that the plug-in instantiates under its URI with the name and the
# eleven parameters its bundle declares.
set -euo pipefail
bundle=$(realpath "$1")
uri="$2"

source "$(dirname "$0")/lv2_host_session.sh"

parameters="density swing humanize fillLength key section style playMode variation velocity audioBypass"

# What the bundle's data declares, read the way hosts read it.
info=$(lv2info "$uri") || fail "lv2info does not know $uri"
grep -q "Name: *Tollvane Dav" <<<"$info" || fail "bundle does not declare the name"
for id in $parameters; do
    grep -q "^plug:$id\$" "$bundle/dsp.ttl" || fail "bundle does not declare parameter $id"
done
grep -Eq "Binary: +file://.*/TollvaneDav\.so\$" <<<"$info" || fail "the binary is not TollvaneDav.so: $(grep Binary: <<<"$info" | head -1)"
# The choices' scale points, read through lilv as hosts read them, name the values of their ranges.
python3 "$(dirname "$0")/lv2_scale_points.py" "$uri" || fail "scale points do not match the ranges"

start_jack_server
start_jalv
ports=$(jack_lsp 2>/dev/null | grep '^tollvane:' || true)
[ -n "$ports" ] || fail "the plug-in did not appear as a JACK client"
echo "$ports"
[ "$(grep -c 'tollvane:' <<<"$ports")" -ge 5 ] || fail "expected 2 audio in, 2 audio out and a MIDI in port"

# The host lists the parameters it found on the running instance.
for _ in $(seq 20); do
    echo controls >&3
    sleep 0.5
    grep -q "_audioBypass = " "$work/jalv.log" && break
done
for id in $parameters; do
    grep -q "_$id = " "$work/jalv.log" || fail "jalv does not show parameter $id"
done
grep -q "Plugin: *$uri" "$work/jalv.log" || fail "jalv did not report the URI"

echo "PASS: jalv instantiated $uri with its eleven parameters"
