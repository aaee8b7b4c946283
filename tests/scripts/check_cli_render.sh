#!/usr/bin/env bash
# `tollvane-dav render` checked from the outside with sox: the WAV file is exactly the loop long
# at the tempo (times the passes), stays within full scale, sounds, and comes out the same for the
# same settings; bad command lines exit with status 2 and write nothing.
set -euo pipefail
cli="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# options | expected samples: steps × samples per step × passes, samples per step = 15 × rate / bpm truncated
cases=(
    "--bars 1|96000"
    "--bars 2 --bpm 100 --sample-rate 44100 --loops 2 --mode chord|423360"
    "--bars 4 --bpm 90 --mode mono --transpose 12|512000"
    "--bars 1 --bpm 133 --sample-rate 44100 --mode arp --loops 3|238704"
)
for entry in "${cases[@]}"; do
    options="${entry%%|*}"
    expected="${entry##*|}"
    out="$work/loop.wav"
    # shellcheck disable=SC2086
    "$cli" render $options --out "$out" || fail "render $options exited with $?"

    samples=$(soxi -s "$out")
    channels=$(soxi -c "$out")
    [ "$samples" -eq "$expected" ] || fail "render $options: $samples samples, expected $expected"
    [ "$channels" -eq 2 ] || fail "render $options: $channels channels"

    stats=$(sox "$out" -n stat 2>&1)
    peak=$(awk '/^Maximum amplitude/ { print $3 }' <<<"$stats")
    trough=$(awk '/^Minimum amplitude/ { print $3 }' <<<"$stats")
    rms=$(awk '/^RMS +amplitude/ { print $3 }' <<<"$stats")
    awk -v p="$peak" -v t="$trough" -v r="$rms" 'BEGIN { exit !(p <= 1 && t >= -1 && r > 0.001) }' \
        || fail "render $options: peak $peak, trough $trough, rms $rms"
    echo "ok: render $options -> $samples samples, peak $peak, rms $rms"
done

"$cli" render --bars 2 --style 4 --out "$work/a.wav"
"$cli" render --bars 2 --style 4 --out "$work/b.wav"
cmp -s "$work/a.wav" "$work/b.wav" || fail "the same settings rendered different files"
echo "ok: the same settings render the same file"

mkdir "$work/dir"
refusals=(
    "--bpm 5 --out $work/refused.wav"
    "--loops 0 --out $work/refused.wav"
    "--sample-rate 1000 --out $work/refused.wav"
    "--bars 3 --out $work/refused.wav"
    "--out $work/missing/refused.wav"
    "--out $work/dir"
    "--frobnicate --out $work/refused.wav"
    "--bpm 120"
)
for options in "${refusals[@]}"; do
    set +e
    # shellcheck disable=SC2086
    "$cli" render $options 2>"$work/stderr"
    status=$?
    set -e
    [ "$status" -eq 2 ] || fail "render $options: exit status $status, expected 2"
    [ -s "$work/stderr" ] || fail "render $options: no message on stderr"
    [ ! -e "$work/refused.wav" ] || fail "render $options wrote a file"
    echo "ok: render $options refused: $(head -1 "$work/stderr")"
done
echo "PASS"
