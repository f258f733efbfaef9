#!/usr/bin/env bash
# Resident memory of the real desk window with a large tournament open.
#
#   bench/window_memory.sh VALDOR_BINARY [ROWS]      (ROWS: 100000 unless given)
#
# Makes a data folder of its own, generates a tournament of ROWS rows in it (gen_tournament: $GEN, else
# beside the binary or in build-rel/ or build/), and starts the program under /usr/bin/time -v on an Xvfb
# of its own ($DISPLAY, when set, is used instead). Then it works the window as a person does:
#   the first start asks to make the list of tournaments: "Да"; the list it opens is closed;
#   "Файл" -> "Открыть..." -> "Создать" -> the tournament's name typed -> "Просмотр..." -> the file's name
#   typed in the file dialog, Enter -> "OK" -> "Файле ... уже существует." "OK";
#   the tournament opens and the manager opens by itself with its lists filled; Esc closes it;
#   VmHWM and VmRSS are read from /proc; "Файл" -> "Выход" ("Нет" if asked to save).
# Prints the peak before "Выход", the RSS then, and the maximum resident set size of the whole run.
#
# TRN=FILE takes that tournament file (copied) instead of generating one, so that several runs read the very
# same bytes. SHOTS=FOLDER keeps a screenshot of every step there (needs xwd and netpbm).
set -euo pipefail

[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: $0 VALDOR_BINARY [ROWS]" >&2; exit 2; }
[ -f "$1" ] && [ -x "$1" ] || { echo "$0: $1 is not a program" >&2; exit 2; }
bin=$(realpath "$1")
rows=${2:-100000}
root=$(cd "$(dirname "$0")/.." && pwd)
for tool in xdotool Xvfb /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is missing (apt install xdotool xvfb time)" >&2; exit 2; }
done

fail() { echo "$0: $*" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/window_memory.XXXXXX")
xvfb=
timer=
pid=
cleanup() {
  # A run that failed leaves the program running: it goes first, then /usr/bin/time and Xvfb.
  [ -n "$timer" ] && [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$timer" ] && kill "$timer" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The data folder, and a temporary folder of its own so that a desk running elsewhere is no "running copy".
export VALDOR_HOME=$work/data TMPDIR=$work/tmp
mkdir -p "$VALDOR_HOME" "$TMPDIR"
trn=$VALDOR_HOME/cup$rows.trn
if [ -n "${TRN:-}" ]; then
  cp "$TRN" "$trn"
else
  gen=${GEN:-}
  for g in "$(dirname "$bin")/gen_tournament" "$root/build-rel/gen_tournament" "$root/build/gen_tournament"; do
    [ -z "$gen" ] && [ -x "$g" ] && gen=$g
  done
  [ -n "$gen" ] || fail "gen_tournament not found: build it or set GEN"
  "$gen" "$trn" "$rows" || fail "$gen could not write $trn"
fi

if [ -z "${DISPLAY:-}" ]; then
  # A display that no server holds, far from the usual ones; Xvfb writes its number once it is ready.
  n=$((200 + $$ % 500))
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] || ! kill -0 "$xvfb" 2>/dev/null && break
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb did not start on :$n: $(cat "$work/xvfb.log")"
  export DISPLAY=:$n
fi

/usr/bin/time -v -o "$work/time.txt" "$bin" >"$work/out.txt" 2>&1 &
timer=$!
for _ in $(seq 100); do
  pid=$(cat "/proc/$timer/task/$timer/children" 2>/dev/null | awk '{print $1}') || true
  [ -n "$pid" ] && break
  sleep 0.05
done
[ -n "$pid" ] || fail "the program did not start"

step=0
shot() {
  [ -n "${SHOTS:-}" ] || return 0
  step=$((step + 1))
  mkdir -p "$SHOTS"
  xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$SHOTS/$(printf %02d "$step")-$1.png"
}

# The program's visible window whose title matches the pattern, in $win.
find_window() {
  win=$(xdotool search --all --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | head -1) || true
  [ -n "$win" ]
}
gone() { ! find_window "$1"; }
# The titles of the program's windows on the screen, for the messages.
shown() {
  local w
  for w in $(xdotool search --all --onlyvisible --pid "$pid" --name . 2>/dev/null); do
    printf '"%s" ' "$(xdotool getwindowname "$w")"
  done
}

# wait_for WHAT SECONDS COMMAND...: polls COMMAND until it succeeds, the program ends or time runs out.
wait_for() {
  local what=$1 limit=$2 end=$((SECONDS + $2))
  shift 2
  until "$@"; do
    [ -d "/proc/$pid" ] || fail "the program ended while waiting for $what: $(cat "$work/out.txt")"
    [ $SECONDS -lt $end ] || { shot timeout; fail "timed out after ${limit}s waiting for $what; shown: $(shown)"; }
    sleep 0.1
  done
}
# The window is found and has the keyboard.
window() {
  wait_for "window \"$1\"" "${2:-30}" find_window "$1"
  timeout 10 xdotool windowfocus --sync "$win" || fail "window \"$1\" did not take the keyboard"
}

# Settled: the process used at most one clock tick in half a second (the lists filled, the window drawn).
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
settled() {
  local before
  before=$(ticks)
  sleep 0.5
  [ $(($(ticks) - before)) -le 1 ]
}

# The "Файл" menu of the main window (title pattern $1): a click on its title, then the first (Down) or the
# last (Up) item.
file_menu() {
  window "$1"
  xdotool mousemove --window "$win" 25 8 click 1
  sleep 0.3
  xdotool key "$2"
  shot "menu-$3"
  xdotool key Return
}

title="Bench $rows"
window '^Valdor 96$'
window '^Информация$'            # "Список турниров не найден ... Создать новый ?"
shot question
xdotool key Return
window '^Список турниров$'       # opened by the first start
xdotool key Escape
wait_for "the list to close" 10 gone '^Список турниров$'

file_menu '^Valdor 96$' Down open
window '^Список турниров$'
shot list
xdotool key Tab space            # "Создать"
window '^Создать турнир$'
xdotool type --delay 10 "$title"
xdotool key Tab Tab Tab Tab Tab space   # "Просмотр..."
window '^Открыть$'
shot file-dialog
xdotool type --delay 10 "$trn"
# The name's completion pops up once the dialog has read the folder; a popup that came up after the dialog
# had closed would take the next key.
wait_for "the file dialog to settle" 30 settled
shot file-name
xdotool key Return
wait_for "the file dialog to close" 10 gone '^Открыть$'
wait_for "the form to settle" 30 settled
window '^Создать турнир$'
shot create
xdotool key Return               # "OK"
window '^ $'                     # "Файле ... уже существует."
shot exists
xdotool key Return

wait_for "the tournament open" 120 find_window "^Список спортсменов: $title\$"
window '^Меннеджер турнира$' 120
wait_for "the manager to settle" 60 settled
shot manager
xdotool key Escape
wait_for "the manager to close" 10 gone '^Меннеджер турнира$'
wait_for "the window to settle" 60 settled
shot table
hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")

file_menu "^Список спортсменов: $title\$" Up exit
main=$win
# A question on the way out ("Сохранить изменения в файле ...?") is answered "Нет": Tab from "Да".
end=$((SECONDS + 120))
while [ -d "/proc/$pid" ]; do
  [ $SECONDS -lt $end ] || fail "the program did not end after \"Выход\""
  other=$(xdotool search --all --onlyvisible --pid "$pid" --name . 2>/dev/null | grep -vx "$main" | head -1) || true
  if [ -n "$other" ]; then
    shot "question-on-exit"
    echo "asked on the way out: $(xdotool getwindowname "$other"), answered Нет" >&2
    timeout 10 xdotool windowfocus --sync "$other" key Tab Return || true
    sleep 0.5
  fi
  sleep 0.1
done
wait "$timer" || fail "the program failed: $(cat "$work/out.txt") $(tail -n 30 "$work/time.txt")"
timer=
max=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")

mb() { awk -v k="$1" 'BEGIN {printf "%.1f MB (%d kB)", k / 1024, k}'; }
echo "peak before Выход (VmHWM): $(mb "$hwm")"
echo "RSS then (VmRSS):          $(mb "$rss")"
echo "maximum resident set size: $(mb "$max")"
