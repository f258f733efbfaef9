#!/usr/bin/env bash
# scripts/fresh-machine.sh refuses what it cannot do, says why, and never runs the command on the host instead.
# Needs root and mmdebstrap (CI's host has both); skips otherwise.
set -euo pipefail
script=$(cd "$(dirname "$0")/../.." && pwd)/scripts/fresh-machine.sh
checkout=$(cd "$(dirname "$0")/../.." && pwd)
if [ "$(id -u)" -ne 0 ] || ! command -v mmdebstrap >/dev/null; then
  echo "skipped: needs root and mmdebstrap"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# case: arguments, environment, expected status, text the message holds
check() {
  local name=$1 expect=$2 text=$3; shift 3
  local status=0
  rm -f "$work/ran"
  env FRESH_CACHE="$work/cache" FRESH_WORK="$work/roots" "$@" >"$work/out" 2>&1 || status=$?
  if [ "$status" -ne "$expect" ] || ! grep -qF -- "$text" "$work/out" || [ -e "$work/ran" ] ||
     [ -n "$(ls -A "$work/roots" 2>/dev/null)" ]; then
    echo "FAIL $name: status $status (expected $expect), ran: $([ -e "$work/ran" ] && echo yes || echo no)"
    sed 's/^/  | /' "$work/out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

check "no arguments" 2 "fresh-machine.sh CHECKOUT" bash "$script"
check "no such checkout" 2 "no such checkout" bash "$script" "$work/missing" touch "$work/ran"
mkdir "$work/plain"
check "not a git checkout" 2 "not a git checkout" bash "$script" "$work/plain" touch "$work/ran"
check "unreachable mirror" 2 "the base root could not be made" \
  env FRESH_MIRROR=http://127.0.0.1:9/debian FRESH_SECURITY=http://127.0.0.1:9/debian-security \
  bash "$script" "$checkout" touch "$work/ran"
check "an https mirror" 2 "only plain-HTTP mirrors" \
  env FRESH_MIRROR=https://deb.debian.org/debian FRESH_SECURITY=https://deb.debian.org/debian-security \
  bash "$script" "$checkout" touch "$work/ran"
[ ! -e "$work/cache/bookworm-minbase-sudo.tar" ] || { echo "FAIL: a base was kept from a failed make"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ]
