#!/usr/bin/env bash
# The update check on a machine whose DNS does not answer: the unit test binary's
# UpdateServiceUnansweredDns cases, run in mount and network namespaces of their own where
# resolv.conf names a silent name server on 127.0.0.1 that logs every query. Needs root (or user
# namespaces) for unshare; skipped (77) where it is not allowed.
set -euo pipefail
tests="$1"
python="${2:-python3}"
here="$(cd "$(dirname "$0")" && pwd)"

if ! unshare -rmn true 2>/dev/null && ! unshare -mn true 2>/dev/null; then
    echo "skipped: no namespaces for a private resolver here"
    exit 77
fi
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(-r)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'nameserver 127.0.0.1\noptions timeout:3 attempts:1\n' >"$work/resolv.conf"
: >"$work/queries"

# shellcheck disable=SC2016
unshare "${as_root[@]}" -mn -- bash -c '
    set -euo pipefail
    ip link set lo up
    mount --bind "$1/resolv.conf" /etc/resolv.conf
    "$3" "$4/silent_dns.py" "$1/queries" >"$1/dns.out" &
    dns=$!
    trap "kill $dns" EXIT
    for _ in $(seq 50); do grep -q listening "$1/dns.out" && break; sleep 0.1; done
    TOLLVANE_TEST_DNS_QUERIES="$1/queries" "$2" --gtest_filter="UpdateServiceUnansweredDns.*"
' unanswered-dns "$work" "$tests" "$python" "$here"
