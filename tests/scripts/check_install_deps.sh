#!/usr/bin/env bash
# scripts/install-deps.sh run with apt-get, dpkg-query, sudo and id replaced by stubs on PATH, so
# nothing is installed: as root it calls apt-get directly, as a user it goes through sudo, with
# every package present it calls neither, and --daw adds Ardour without its recommendations. Each
# stub logs how it was called.
set -euo pipefail
script="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

stubs="$work/stubs"
mkdir "$stubs"
cat >"$stubs/id" <<'STUB'
#!/bin/sh
[ "$1" = "-u" ] && echo "$STUB_UID"
STUB
cat >"$stubs/dpkg-query" <<'STUB'
#!/bin/sh
# The last argument is the package asked about; those in STUB_MISSING are not installed.
for package; do :; done
case " $STUB_MISSING " in
    *" $package "*) echo "dpkg-query: no packages found matching $package" >&2; exit 1 ;;
esac
printf 'install ok installed'
STUB
cat >"$stubs/apt-get" <<'STUB'
#!/bin/sh
echo "apt-get $* frontend=$DEBIAN_FRONTEND" >>"$STUB_LOG"
STUB
cat >"$stubs/sudo" <<'STUB'
#!/bin/sh
echo "sudo $1" >>"$STUB_LOG"
[ "$1" = "-E" ] || { echo "sudo stub: expected -E first" >&2; exit 1; }
shift
exec "$@"
STUB
chmod +x "$stubs"/*

# uid | option | packages missing | expected log (lines separated by ;) | expected exit status
cases=(
    "0||cmake jalv|apt-get update -q frontend=noninteractive;apt-get install -y -q cmake jalv frontend=noninteractive|0"
    "1000||sox|sudo -E;apt-get update -q frontend=noninteractive;sudo -E;apt-get install -y -q sox frontend=noninteractive|0"
    "0|||<none>|0"
    "1000|||<none>|0"
    "0||ardour|<none>|0"
    "0|--daw|ardour|apt-get update -q frontend=noninteractive;apt-get install -y -q --no-install-recommends ardour frontend=noninteractive|0"
    "1000|--daw|sox ardour|sudo -E;apt-get update -q frontend=noninteractive;sudo -E;apt-get install -y -q sox frontend=noninteractive;sudo -E;apt-get install -y -q --no-install-recommends ardour frontend=noninteractive|0"
    "0|--daw||<none>|0"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r uid option missing expected status <<<"$entry"
    log="$work/log"
    : >"$log"
    set +e
    # shellcheck disable=SC2086 # no option is no argument
    PATH="$stubs:$PATH" STUB_UID="$uid" STUB_MISSING="$missing" STUB_LOG="$log" \
        "$script" $option >"$work/stdout" 2>"$work/stderr" </dev/null
    actual_status=$?
    set -e
    actual=$(paste -sd ';' "$log")
    [ -n "$actual" ] || actual="<none>"
    what="uid $uid, '$option', missing '$missing'"
    [ "$actual_status" -eq "$status" ] || fail "$what: exit $actual_status ($(cat "$work/stderr"))"
    [ "$actual" = "$expected" ] || fail "$what: ran '$actual', expected '$expected'"
    echo "ok: $what: $actual"
done
echo "PASS"
