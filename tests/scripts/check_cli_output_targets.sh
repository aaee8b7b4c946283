#!/usr/bin/env bash
# Where --out can point, for every command that writes a file, all inside a scratch folder: a new or
# existing regular file (written through a temporary file and renamed, links kept; a name as long
# as a name may be; a regular file under /dev/shm, replaced like any other), standard output
# ("-"), a FIFO, a null and a full device (made with mknod when root), a read-only folder, a
# dangling link, and a write that fails halfway (file size limit, its signal ignored or not). A
# device or FIFO is written in place and stays what it was; a failed write exits 1 with a message,
# leaves the old file as it was and no temporary file behind. Two outputs of one command that lead
# to the same file, however spelled, are refused.
set -euo pipefail
cli="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }
ok() { echo "ok: $*"; }

# A take for vary, made by generate itself.
"$cli" generate --bars 2 --out "$work/take.mid"

# command | options | file name suffix
commands=(
    "generate|--bars 2 --key D|mid"
    "vary|--in $work/take.mid --variation 70|mid"
    "render|--bars 1 --bpm 240 --sample-rate 8000|wav"
    "screenshot|--bars 2|png"
    "contact-sheet|--scale 1|png"
)

# Only the expected names in a folder: no temporary files left over.
expect_listing() {
    local folder="$1" expected="$2" actual
    actual=$(ls -A "$folder" | tr '\n' ' ')
    [ "$actual" = "$expected" ] || fail "$folder holds '$actual', expected '$expected'"
}

for entry in "${commands[@]}"; do
    IFS='|' read -r command options suffix <<<"$entry"
    dir="$work/$command"
    mkdir "$dir"
    # shellcheck disable=SC2086
    run() { "$cli" "$command" $options "$@"; }

    # A new regular file: the reference bytes.
    run --out "$dir/ref.$suffix" || fail "$command: new file"
    [ -s "$dir/ref.$suffix" ] || fail "$command: empty output"
    expect_listing "$dir" "ref.$suffix "

    # An existing file is replaced whole and keeps its permissions.
    printf 'old contents' >"$dir/old.$suffix"
    chmod 640 "$dir/old.$suffix"
    run --out "$dir/old.$suffix" || fail "$command: replacing a file"
    cmp -s "$dir/ref.$suffix" "$dir/old.$suffix" || fail "$command: replaced file differs"
    [ "$(stat -c %a "$dir/old.$suffix")" = 640 ] || fail "$command: permissions of the replaced file lost"
    ok "$command: new and replaced regular files"

    # The longest name a file may have: the temporary file beside it must still fit.
    long_name=$(printf 'n%.0s' $(seq $((254 - ${#suffix}))))".$suffix"
    run --out "$dir/$long_name" || fail "$command: a 255-byte name"
    cmp -s "$dir/ref.$suffix" "$dir/$long_name" || fail "$command: the 255-byte name got other bytes"
    rm "$dir/$long_name"
    ok "$command: a 255-byte name"

    # A regular file under /dev is a file like any other: written twice, it holds one output.
    if [ -d /dev/shm ] && [ -w /dev/shm ]; then
        shm=$(mktemp /dev/shm/tollvane-out-XXXXXX)
        run --out "$shm" && run --out "$shm" || { rm -f "$shm"; fail "$command: /dev/shm"; }
        cmp -s "$dir/ref.$suffix" "$shm" || { rm -f "$shm"; fail "$command: writing a file in /dev/shm twice did not replace it"; }
        rm -f "$shm"
        ok "$command: a regular file under /dev/shm replaced"
    else
        echo "skipped: $command: /dev/shm (not there or not writable)"
    fi

    # A link stays a link; the file it leads to gets the output.
    printf 'old' >"$dir/target.$suffix"
    ln -s "target.$suffix" "$dir/link.$suffix"
    run --out "$dir/link.$suffix" || fail "$command: through a link"
    [ -L "$dir/link.$suffix" ] || fail "$command: the link was replaced"
    cmp -s "$dir/ref.$suffix" "$dir/target.$suffix" || fail "$command: the link's target was not written"
    ok "$command: link kept, its target written"

    # Standard output.
    run --out - >"$dir/stdout.$suffix" || fail "$command: --out -"
    cmp -s "$dir/ref.$suffix" "$dir/stdout.$suffix" || fail "$command: standard output differs"
    ok "$command: --out -"

    # A path naming an open descriptor is written through it, even to a regular file: appended to,
    # as the redirection asked, never replaced. (/proc/self/fd/1 is /dev/stdout without touching /dev.)
    printf 'kept' >"$dir/appended.$suffix"
    run --out /proc/self/fd/1 >>"$dir/appended.$suffix" || fail "$command: /proc/self/fd/1"
    { printf 'kept'; cat "$dir/ref.$suffix"; } | cmp -s - "$dir/appended.$suffix" || fail "$command: writing through a descriptor's path did not append"
    run --out /proc/self/fd/1 | cat >"$dir/piped.$suffix" || fail "$command: /proc/self/fd/1 into a pipe"
    cmp -s "$dir/ref.$suffix" "$dir/piped.$suffix" || fail "$command: bytes through a pipe differ"
    ok "$command: a descriptor's path, to a file and to a pipe"

    # A FIFO is written in place, read by another process, and stays a FIFO.
    mkfifo "$dir/fifo"
    cat "$dir/fifo" >"$dir/from-fifo" &
    reader=$!
    run --out "$dir/fifo" || fail "$command: FIFO"
    wait "$reader"
    [ -p "$dir/fifo" ] || fail "$command: the FIFO was replaced"
    cmp -s "$dir/ref.$suffix" "$dir/from-fifo" || fail "$command: FIFO bytes differ"
    ok "$command: FIFO"

    # A dangling link is refused up front.
    ln -s "nowhere/x" "$dir/dangling"
    set +e
    run --out "$dir/dangling" 2>"$dir/.err"
    status=$?
    set -e
    [ "$status" -eq 2 ] || fail "$command: dangling link gave status $status"
    [ -L "$dir/dangling" ] && [ ! -e "$dir/nowhere" ] || fail "$command: the dangling link was touched"
    rm "$dir/.err"
    ok "$command: dangling link refused"

    if [ "$(id -u)" -eq 0 ] && mknod "$dir/null" c 1 3 2>/dev/null && mknod "$dir/full" c 1 7; then
        run --out "$dir/null" || fail "$command: null device"
        [ -c "$dir/null" ] || fail "$command: the null device was replaced"
        set +e
        run --out "$dir/full" 2>"$dir/.err"
        status=$?
        set -e
        [ "$status" -eq 1 ] || fail "$command: full device gave status $status"
        grep -q "could not write" "$dir/.err" || fail "$command: no message for the full device: $(cat "$dir/.err")"
        [ -c "$dir/full" ] || fail "$command: the full device was replaced"
        rm "$dir/.err" "$dir/null" "$dir/full"
        ok "$command: null device written, full device reported"
    else
        echo "skipped: $command: devices (mknod needs root and a system that allows it)"
    fi

    # A read-only folder: refused up front, nothing made. Root ignores permissions, so there the
    # command runs as nobody.
    mkdir "$dir/readonly"
    printf 'keep' >"$dir/readonly/existing.$suffix"
    chmod 555 "$dir/readonly"
    chmod 644 "$dir/readonly/existing.$suffix"
    as_user=()
    [ "$(id -u)" -eq 0 ] && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    if ! "${as_user[@]}" "$cli" --help >/dev/null 2>&1; then
        echo "skipped: $command: read-only folder (the tool cannot be run as an unprivileged user from here)"
        continue
    fi
    for name in "new.$suffix" "existing.$suffix"; do
        set +e
        # shellcheck disable=SC2086
        "${as_user[@]}" "$cli" "$command" $options --out "$dir/readonly/$name" 2>/dev/null
        status=$?
        set -e
        [ "$status" -eq 2 ] || fail "$command: read-only folder ($name) gave status $status"
    done
    expect_listing "$dir/readonly" "existing.$suffix "
    [ "$(cat "$dir/readonly/existing.$suffix")" = keep ] || fail "$command: file in the read-only folder changed"
    ok "$command: read-only folder refused"
done

# A write that fails halfway: the file size limit stops the WAV after 64 KiB (the signal it sends
# is ignored, so the write reports the error). The old file stays, no temporary file is left.
dir="$work/limit"
mkdir "$dir"
printf 'previous take' >"$dir/out.wav"
set +e
(trap '' XFSZ; ulimit -f 64; exec "$cli" render --bars 4 --out "$dir/out.wav") 2>"$work/limit.err"
status=$?
set -e
[ "$status" -eq 1 ] || fail "render past the size limit gave status $status"
grep -q "could not write" "$work/limit.err" || fail "no message for the failed write: $(cat "$work/limit.err")"
[ "$(cat "$dir/out.wav")" = "previous take" ] || fail "the failed write destroyed the old file"
expect_listing "$dir" "out.wav "
ok "render: a write failing halfway keeps the old file and leaves nothing behind"

# The same with the size limit's signal left as it comes: it must not end the process before the
# temporary file is removed.
dir="$work/limit-signal"
mkdir "$dir"
printf 'previous take' >"$dir/out.wav"
set +e
(trap - XFSZ; ulimit -f 64; exec "$cli" render --bars 4 --out "$dir/out.wav") 2>"$work/limit.err"
status=$?
set -e
[ "$status" -eq 1 ] || fail "render past the size limit (signal not ignored) gave status $status"
[ "$(cat "$dir/out.wav")" = "previous take" ] || fail "the failed write destroyed the old file"
expect_listing "$dir" "out.wav "
ok "render: the size limit's signal leaves nothing behind either"

# An interrupted write: the longest render, stopped by SIGINT and SIGTERM once its temporary file
# exists, leaves the old file and nothing else.
for signal in INT TERM; do
    dir="$work/interrupted-$signal"
    mkdir "$dir"
    printf 'previous take' >"$dir/out.wav"
    "$cli" render --bars 16 --bpm 20 --sample-rate 192000 --loops 16 --out "$dir/out.wav" &
    pid=$!
    for _ in $(seq 100); do
        [ "$(ls -A "$dir" | wc -l)" -gt 1 ] && break
        sleep 0.05
    done
    kill "-$signal" "$pid"
    set +e
    wait "$pid"
    status=$?
    set -e
    [ "$status" -gt 128 ] || fail "the interrupted render exited with $status"
    [ "$(cat "$dir/out.wav")" = "previous take" ] || fail "SIG$signal destroyed the old file"
    expect_listing "$dir" "out.wav "
    ok "render: SIG$signal keeps the old file and leaves nothing behind"
done

# A refused combination: both would go to standard output.
set +e
"$cli" generate --out - --json >/dev/null 2>&1
status=$?
set -e
[ "$status" -eq 2 ] || fail "--out - with --json gave status $status"
ok "--out - with --json refused"

# screenshot's two outputs naming one file, spelled alike or not, new or existing: refused, nothing
# written.
dir="$work/same"
mkdir "$dir"
printf 'kept' >"$dir/existing"
ln -s existing "$dir/link"
same_cases=(
    "$dir/new|$dir/new"
    "$dir/new|$dir/./new"
    "$dir/new|$dir/../same/new"
    "$dir/existing|$dir/link"
    "-|/proc/self/fd/1"
)
for entry in "${same_cases[@]}"; do
    IFS='|' read -r png json <<<"$entry"
    set +e
    "$cli" screenshot --bars 2 --out "$png" --json "$json" >"$work/same.out" 2>"$work/same.err"
    status=$?
    set -e
    [ "$status" -eq 2 ] || fail "screenshot --out $png --json $json gave status $status"
    grep -q "same place" "$work/same.err" || fail "no reason given for --out $png --json $json: $(cat "$work/same.err")"
    [ ! -s "$work/same.out" ] || fail "screenshot --out $png --json $json printed something"
    expect_listing "$dir" "existing link "
    [ "$(cat "$dir/existing")" = kept ] || fail "screenshot --out $png --json $json changed the file"
done
"$cli" screenshot --bars 2 --out "$dir/shot.png" --json "$dir/shot.json" || fail "screenshot with two files"
[ -s "$dir/shot.png" ] && [ -s "$dir/shot.json" ] || fail "screenshot with two files did not write both"
ok "screenshot: --out and --json leading to the same file refused"
echo "PASS"
