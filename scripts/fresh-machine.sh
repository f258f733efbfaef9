#!/usr/bin/env bash
# fresh-machine.sh CHECKOUT [COMMAND...]
#
# Runs COMMAND (default: bash scripts/test.sh) as root, from the top of a git clone of CHECKOUT's HEAD (committed
# files only), inside a new minimal Debian 12 root, and exits with COMMAND's status (124 when the time limit ends
# it). The base root (minbase and sudo) is made once with mmdebstrap and kept as a tarball; every run unpacks a new
# root and deletes it afterwards, whatever happens.
#
# The root runs in its own mount, PID, UTS (host name "fresh") and network namespaces: its mounts (proc, sys, a new
# devpts, a tmpfs /dev/shm) never appear on the host and every process in it dies with the run. Its network holds
# only loopback; apt inside reaches the Debian mirror (the host's, from /etc/apt/sources.list*) through a filtering
# proxy that lets through plain-HTTP GET/HEAD to the mirror's hosts and nothing else (refusals are counted at the
# end). When the root cannot be made (no mirror, no namespaces, no mmdebstrap) the script says so and exits 2: it
# never runs COMMAND on the host instead.
#
# Environment (all optional):
#   FRESH_CACHE    where the base tarball is kept                       (/var/cache/fresh-machine)
#   FRESH_WORK     where the per-run roots are unpacked                  (/var/tmp/fresh-machine)
#   FRESH_TIMEOUT  time limit of COMMAND, in seconds                     (10800)
#   FRESH_MIRROR, FRESH_SECURITY   Debian and security mirrors (read from the host's apt sources)
#   FRESH_MAX_AGE  days after which the base is made again               (7)
#   FRESH_IN       files copied into the root's /src/in before COMMAND   (space-separated host paths)
#   FRESH_OUT      host folder that receives the root's /src/out after COMMAND, whatever its status
#   FRESH_KEEP=1   keep the unpacked root (its path is printed) instead of deleting it
set -euo pipefail

self=$(readlink -f "$0")
suite=bookworm
port=3142
python=/usr/bin/python3

# The proxy: "serve SOCKET HOSTS UPSTREAM" on the host, "bridge PORT SOCKET" inside the root's network namespace.
proxy_py='
import socket, sys, threading
def pipe(a, b):
    try:
        while True:
            d = a.recv(65536)
            if not d: break
            b.sendall(d)
    except OSError: pass
    for s in (a, b):
        try: s.shutdown(socket.SHUT_RDWR)
        except OSError: pass
def both(a, b):
    threading.Thread(target=pipe, args=(a, b), daemon=True).start()
    threading.Thread(target=pipe, args=(b, a), daemon=True).start()
def log(*w): print(*w, file=sys.stderr, flush=True)
def handle(c, hosts, upstream):
    buf, up, uphost = b"", None, None
    try:
        while True:
            while b"\r\n\r\n" not in buf:
                d = c.recv(65536)
                if not d or len(buf) > 65536: return
                buf += d
            head, buf = buf.split(b"\r\n\r\n", 1)
            first, _, rest = head.partition(b"\r\n")
            try: method, url, version = first.decode("latin-1").split(" ")
            except ValueError: return
            host = url[7:].split("/", 1)[0] if url.startswith("http://") else ""
            name, _, p = host.partition(":")
            if method not in ("GET", "HEAD") or name not in hosts or p not in ("", "80") or (up and host != uphost):
                log("DENY", method, url)
                if not up: c.sendall(b"HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
                return
            log("ALLOW", method, url)
            if not up:
                up, uphost = socket.create_connection(upstream or (name, int(p or 80)), timeout=120), host
                threading.Thread(target=pipe, args=(up, c), daemon=True).start()
            target = url if upstream else "/" + url[7:].split("/", 1)[1] if "/" in url[7:] else "/"
            up.sendall(("%s %s %s\r\n" % (method, target, version)).encode("latin-1") + rest + b"\r\n\r\n")
    except OSError as e: log("ERROR", e)
    finally:
        if not up: c.close()
mode = sys.argv[1]
if mode == "serve":
    hosts = sys.argv[3].split(",")
    upstream = None
    if sys.argv[4]:
        h, _, p = sys.argv[4].rpartition(":")
        upstream = (h, int(p))
    ls = socket.socket(socket.AF_UNIX); ls.bind(sys.argv[2]); ls.listen(64)
    while True:
        c, _ = ls.accept()
        threading.Thread(target=handle, args=(c, hosts, upstream), daemon=True).start()
else:
    ls = socket.socket(); ls.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    ls.bind(("127.0.0.1", int(sys.argv[2]))); ls.listen(64)
    while True:
        c, _ = ls.accept()
        u = socket.socket(socket.AF_UNIX); u.connect(sys.argv[3]); both(c, u)
'

say() { echo "fresh-machine: $*" >&2; }
die() { say "$*"; exit 2; }

# Inside the new namespaces (PID 1 there): mount, run COMMAND in the root, end every process, unmount.
if [ "${1:-}" = --inner ]; then
  [ $$ -eq 1 ] || die "--inner is only for the script itself"
  run=$2 name=$3; shift 3
  root=$run/root
  ip link set lo up 2>/dev/null || "$python" -c '
import fcntl, socket, struct
s = socket.socket(); ifr = struct.pack("16sH", b"lo", 0)
flags = struct.unpack("16sH", fcntl.ioctl(s, 0x8913, ifr))[1]
fcntl.ioctl(s, 0x8914, struct.pack("16sH", b"lo", flags | 1))' || die "loopback of the new network namespace could not be raised"
  echo fresh >/proc/sys/kernel/hostname
  "$python" -c "$proxy_py" bridge "$port" "$run/proxy.sock" 2>>"$run/proxy.log" &
  disown
  mount -t proc -o nosuid,nodev,noexec proc "$root/proc"
  mount -t sysfs -o ro,nosuid,nodev,noexec sysfs "$root/sys" 2>/dev/null || mount -o bind,ro /sys "$root/sys"
  mount -t devpts -o newinstance,ptmxmode=0666,mode=0620,gid=5 devpts "$root/dev/pts"
  rm -f "$root/dev/ptmx" && ln -s pts/ptmx "$root/dev/ptmx"
  mount -t tmpfs -o nosuid,nodev,mode=1777 tmpfs "$root/dev/shm"
  status=0
  chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    /bin/bash -c 'cd "/src/$0" && exec "$@"' "$name" "$@" </dev/null || status=$?
  kill -KILL -1 2>/dev/null || true   # every other process of this PID namespace
  wait 2>/dev/null || true
  for m in dev/shm dev/pts sys proc; do umount "$root/$m" 2>/dev/null || umount -l "$root/$m"; done
  exit "$status"
fi

[ $# -ge 1 ] || { sed -n '2,24s/^# \{0,1\}//p' "$self" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || die "must run as root (it mounts, chroots and unshares): sudo bash $0 $*"
[ -d "$1" ] || die "no such checkout: $1"
checkout=$(cd "$1" && pwd); shift
[ $# -gt 0 ] || set -- bash scripts/test.sh
[ -x "$python" ] || die "the mirror proxy needs $python on the host"
git -C "$checkout" rev-parse --verify -q HEAD >/dev/null || die "$checkout is not a git checkout with a commit"
cache=${FRESH_CACHE:-/var/cache/fresh-machine}
work=${FRESH_WORK:-/var/tmp/fresh-machine}
limit=${FRESH_TIMEOUT:-10800}
uris=$(grep -hoE '^[[:space:]]*(URIs:|deb)[[:space:]]+(\[[^]]*\][[:space:]]+)?http://[^[:space:]]+' \
         /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
       grep -oE 'http://[^[:space:]]+' | sed 's:/*$::' || true)
mirror=${FRESH_MIRROR:-$(grep -vm1 -- '-security$' <<<"$uris" || true)}
security=${FRESH_SECURITY:-$(grep -m1 -- '-security$' <<<"$uris" || true)}
[ -n "$mirror" ] && [ -n "$security" ] || die "no Debian mirror in the host's apt sources: set FRESH_MIRROR and FRESH_SECURITY"
[[ "$mirror$security" == http://* ]] || die "only plain-HTTP mirrors are supported"
hosts=$(printf '%s\n' "$mirror" "$security" | sed -E 's#^http://([^/:]+).*#\1#' | sort -u | paste -sd,)
upstream=$(apt-config shell p Acquire::http::Proxy | sed -nE "s#^p='http://([^/@]+)/?'\$#\1#p")
# Namespaces first: a host that cannot make them cannot run the root, and nothing is downloaded for it.
unshare --mount --net --uts --pid --fork true 2>/dev/null ||
  die "this host cannot make mount, network, UTS and PID namespaces (unshare failed): no fresh root here"

t0=$SECONDS
mkdir -p "$cache" "$work"
# The name says what the base holds: a change of the list makes a new base.
base=$cache/$suite-minbase-sudo.tar
exec 9>"$cache/lock"
flock 9
if [ ! -s "$base" ] || [ -n "$(find "$base" -mtime +"${FRESH_MAX_AGE:-7}")" ]; then
  rm -f "$base.new"
  if ! command -v mmdebstrap >/dev/null; then
    say "installing mmdebstrap on the host ..."
    { apt-get update -q && apt-get install -y -q mmdebstrap; } >&2 || die "mmdebstrap could not be installed: no fresh root here"
  fi
  say "making the base root (minbase and sudo, $mirror) ..."
  aptopt=(); [ -z "$upstream" ] || aptopt=(--aptopt="Acquire::http::Proxy \"http://$upstream/\"")
  mmdebstrap --quiet --format=tar --variant=minbase --include=sudo --components=main "${aptopt[@]}" \
    "$suite" "$base.new" \
    "deb $mirror $suite main" "deb $mirror $suite-updates main" "deb $security $suite-security main" >&2 ||
    { rm -f "$base.new"; die "the base root could not be made (mmdebstrap failed; is $mirror reachable?)"; }
  mv -f "$base.new" "$base"
fi
exec 9>&-
say "base root ready in $((SECONDS - t0)) s ($base)"

run=$(mktemp -d "$work/run.XXXXXX")
proxy= job=
cleanup() {
  status=$?
  # A signal while COMMAND runs: timeout passes it on to unshare, whose end kills the whole PID namespace.
  [ -z "$job" ] || { kill "$job" 2>/dev/null; wait "$job" 2>/dev/null; } || true
  [ -z "$proxy" ] || { kill "$proxy" 2>/dev/null; wait "$proxy" 2>/dev/null; } || true
  if [ -s "$run/proxy.log" ]; then
    say "mirror requests: $(grep -c '^ALLOW' "$run/proxy.log" || true) let through, $(grep -c '^DENY' "$run/proxy.log" || true) refused"
    grep '^DENY' "$run/proxy.log" | head -20 >&2 || true
  fi
  if [ -n "${FRESH_OUT:-}" ] && [ -d "$run/root/src/out" ]; then
    mkdir -p "$FRESH_OUT" && cp -a "$run/root/src/out/." "$FRESH_OUT/" || say "could not copy the root's /src/out to $FRESH_OUT"
  fi
  if grep -qF " $run/" /proc/self/mountinfo; then
    say "mounts remain under $run; left in place"
  elif [ "${FRESH_KEEP:-}" = 1 ]; then
    say "root kept: $run/root"
  else
    rm -rf --one-file-system "$run"
  fi
  say "exit status $status after $((SECONDS - t0)) s"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

t=$SECONDS
root=$run/root
mkdir "$root"
tar --numeric-owner -xpf "$base" -C "$root"
printf '127.0.0.1\tlocalhost\n127.0.1.1\tfresh\n::1\t\tlocalhost ip6-localhost ip6-loopback\n' >"$root/etc/hosts"
echo fresh >"$root/etc/hostname"
echo "Acquire::http::Proxy \"http://127.0.0.1:$port/\";" >"$root/etc/apt/apt.conf.d/99fresh-machine-proxy"
name=$(basename "$checkout")
git clone --quiet --no-hardlinks "$checkout" "$root/src/$name"
mkdir -p "$root/src/in" "$root/src/out"
for f in ${FRESH_IN:-}; do
  cp -a "$f" "$root/src/in/" || die "FRESH_IN: cannot copy $f"
done
say "root unpacked and $name cloned ($(git -C "$root/src/$name" log -1 --format=%h)) in $((SECONDS - t)) s"

"$python" -c "$proxy_py" serve "$run/proxy.sock" "$hosts" "$upstream" 2>"$run/proxy.log" &
proxy=$!
for _ in $(seq 50); do [ -S "$run/proxy.sock" ] && break; sleep 0.1; done
[ -S "$run/proxy.sock" ] || die "the mirror proxy did not start"

t=$SECONDS
say "running as root in the new root: $*"
status=0
timeout --kill-after=30 "$limit" \
  unshare --mount --propagation private --net --uts --pid --fork --kill-child -- "$self" --inner "$run" "$name" "$@" &
job=$!
wait "$job" || status=$?
job=
say "command exited $status after $((SECONDS - t)) s"
exit "$status"
