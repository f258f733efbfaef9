#!/usr/bin/env bash
# The README's promises tried inside a fresh Debian 12 root made by scripts/fresh-machine.sh (run as root there,
# from the top of the clone):
#   fresh-checks.sh desk [TEST_ARGS]  the two commands as a user who may sudo (who installs the packages) and as
#                                     root, each in a clone of its own: the tests green, the window up; then
#                                     `cmake --install` and `cpack -G DEB`, the package left in /src/out
#   fresh-checks.sh package           the package from /src/in installed with apt on this root, `valdor --help`
#                                     and `valdor pdf` on the decided day's fixture, without a display
# Each step prints its time in seconds as "step NAME: N s" (the README's table of CI steps).
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
mode=${1:-}
fail() { echo "fresh-checks: FAIL: $*" >&2; exit 1; }
step() {
  local name=$1; shift
  local t=$SECONDS
  echo "fresh-checks: $name ..." >&2
  "$@"
  echo "step $name: $((SECONDS - t)) s" >&2
}

user=desk
as_user() {
  runuser -u "$user" -- /usr/bin/env -i HOME="/home/$user" USER="$user" LOGNAME="$user" LANG=C.UTF-8 \
    PATH=/usr/local/bin:/usr/bin:/bin "$@"
}

# The process of the program "valdor" that WHO runs (procps is not in the base root).
pid_of_valdor() {
  local uid p
  uid=$(id -u "$1")
  for p in /proc/[0-9]*; do
    [ "$(cat "$p/comm" 2>/dev/null)" = valdor ] && [ "$(stat -c %u "$p" 2>/dev/null)" = "$uid" ] &&
      { echo "${p#/proc/}"; return; }
  done
  true
}

# Starts `bash scripts/run.sh` in CLONE as WHO (root or the user) with no display, waits for the main window on
# the Xvfb that run.sh starts, and ends the program.
window_up() {
  local who=$1 clone=$2 log pid found=
  log=$(mktemp)
  if [ "$who" = root ]; then
    setsid env -u DISPLAY -u WAYLAND_DISPLAY bash "$clone/scripts/run.sh" >"$log" 2>&1 &
  else
    setsid runuser -u "$user" -- /usr/bin/env -i HOME="/home/$user" USER="$user" LANG=C.UTF-8 \
      PATH=/usr/local/bin:/usr/bin:/bin bash "$clone/scripts/run.sh" >"$log" 2>&1 &
  fi
  pid=$!
  for _ in $(seq 600); do
    local valdor
    valdor=$(pid_of_valdor "$who")
    if [ -n "$valdor" ]; then
      local env display xauth
      env=$(tr '\0' '\n' <"/proc/$valdor/environ" 2>/dev/null || true)
      display=$(sed -n 's/^DISPLAY=//p' <<<"$env")
      xauth=$(sed -n 's/^XAUTHORITY=//p' <<<"$env")
      if [ -n "$display" ] && DISPLAY=$display XAUTHORITY=$xauth xdotool search --onlyvisible --name 'Valdor' >/dev/null 2>&1; then
        found=$(DISPLAY=$display XAUTHORITY=$xauth xdotool search --onlyvisible --name 'Valdor' getwindowname %@ 2>/dev/null | head -n1)
        break
      fi
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
  done
  kill -TERM -- "-$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ -z "$found" ]; then
    cat "$log" >&2
    fail "the window of bash scripts/run.sh ($who) did not come up"
  fi
  echo "fresh-checks: window up ($who): $found" >&2
  rm -f "$log"
}

install_and_package() {
  local prefix
  prefix=$(mktemp -d)
  cmake --install build --prefix "$prefix" >/dev/null
  for f in bin/valdor share/applications/org.valdor.Valdor.desktop share/man/man1/valdor.1; do
    [ -e "$prefix/$f" ] || fail "cmake --install put no $f"
  done
  "$prefix/bin/valdor" --help >/dev/null || fail "the installed valdor --help failed"
  rm -rf "$prefix"
  (cd build && cpack -G DEB >/dev/null) || fail "cpack -G DEB"
  cp build/valdor_*.deb /src/out/
}

case "$mode" in
  desk)
    shift
    useradd --create-home --shell /bin/bash "$user"
    echo "$user ALL=(ALL) NOPASSWD:ALL" >/etc/sudoers.d/"$user"
    chmod 0440 /etc/sudoers.d/"$user"
    cp -a "$src" "/home/$user/valdor"
    chown -R "$user:$user" "/home/$user/valdor"
    # The user first: the packages are installed through sudo, as a user of the README does it.
    step user-tests as_user bash "/home/$user/valdor/scripts/test.sh" "$@"
    step user-window window_up "$user" "/home/$user/valdor"
    step root-tests bash scripts/test.sh "$@"
    step root-window window_up root "$src"
    step install-package install_and_package
    ;;
  package)
    debs=(/src/in/valdor_*.deb)
    [ -f "${debs[0]}" ] || fail "no package in /src/in"
    step package-install bash -c 'apt-get update -q >/dev/null && DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$0" >/dev/null' "${debs[0]}"
    command -v valdor >/dev/null || fail "the package put no valdor on PATH"
    valdor --help | grep -q "valdor pdf" || fail "valdor --help does not list pdf"
    work=$(mktemp -d)
    cp -r tests/data/day/4-decided "$work/home"
    env -u DISPLAY -u WAYLAND_DISPLAY VALDOR_HOME="$work/home" valdor pdf "$work/home/cup.trn" "$work/out" >"$work/pdf.txt" ||
      fail "valdor pdf from the package failed"
    [ -s "$work/pdf.txt" ] || fail "valdor pdf wrote nothing"
    while read -r path; do [ -s "$path" ] || fail "listed PDF missing: $path"; done <"$work/pdf.txt"
    echo "fresh-checks: the package installs and runs: $(basename "${debs[0]}"), $(wc -l <"$work/pdf.txt") PDF files" >&2
    ;;
  *)
    echo "usage: fresh-checks.sh desk [TEST_ARGS] | package" >&2
    exit 2
    ;;
esac
