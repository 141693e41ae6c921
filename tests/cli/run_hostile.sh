#!/bin/bash
# Hostile floors, models, listings and outputs handed to zolvane run (and check): each ends in
# bounded time with a clear result, one short line on stderr where something is refused, no
# abort and no memory exhaustion. The time limits are only guards against a hang: a run that
# would take minutes fails them. Run from tests/fixtures with the tool's path as $1.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" "$1"
assets=../../assets/sim

# A tool built with the address sanitizer reserves terabytes of address space at its start and
# cannot run under a memory limit: there the limits are left out (the sanitizer finds what
# goes wrong with the memory itself).
(ulimit -v 2097152 && "$tool") >/dev/null 2>&1
[ $? -eq 2 ] && limit_memory=1 || limit_memory=0

# guarded SECONDS MEGABYTES NAME ARGS...: the tool under a time and memory limit; $rc is its
# exit status, its output in $tmp/out and $tmp/err.
guarded() {
    local seconds=$1 megabytes=$2 name=$3
    shift 3
    [ $limit_memory -eq 1 ] || megabytes=unlimited
    if [ "$megabytes" = unlimited ]; then
        timeout "$seconds" "$tool" "$@" >"$tmp/out" 2>"$tmp/err"
    else
        (ulimit -v $((megabytes * 1024)) && timeout "$seconds" "$tool" "$@") >"$tmp/out" 2>"$tmp/err"
    fi
    rc=$?
    [ $rc -eq 124 ] && fail "$name: did not end within $seconds s"
    [ $rc -ge 128 ] && fail "$name: aborted ($rc): $(head -c 300 "$tmp/err")"
}

listing() { # listing FILE STATEMENT...: the statements numbered 10, 20, ... after the title
    local file=$1 n=20
    shift
    printf '10 REM "ZOLVANE"\r\n' >"$file"
    for s in "$@"; do
        printf '%d REM "%s"\r\n' $n "$s" >>"$file"
        n=$((n + 10))
    done
}

# ---- simulated time near walls ----
# Turning on the spot in the room for 2^31 - 1 wait units: nothing near the robot changes.
listing "$tmp/spin.txt" LTX "WAIT 2147483647"
guarded 20 2000 "spin in the room" run --floor "$assets/room.floor" "$tmp/spin.txt"
[ $rc -eq 0 ] || fail "spin: exit $rc: $(cat "$tmp/err")"
[ "$(head -1 "$tmp/out")" = end ] || fail "spin: '$(cat "$tmp/out")'"
# Driving into a wall and waiting there for ever: the step limit ends it.
listing "$tmp/against.txt" FDX "WAIT 32767" "GOTO 30"
guarded 20 2000 "against a wall" run --floor "$assets/room.floor" "$tmp/against.txt"
[ $rc -eq 0 ] || fail "against a wall: exit $rc: $(cat "$tmp/err")"
[ "$(head -1 "$tmp/out")" = "step limit" ] || fail "against a wall: '$(cat "$tmp/out")'"
# The box in front of the start stops the robot short of 200 - 75 = 125 mm from its lower
# side: at its last look, 2 mm a look.
[ "$(sed -n 3p "$tmp/out")" = "x=0 y=124 heading=90" ] || fail "against a wall: '$(cat "$tmp/out")'"
# A slow model and a long drive: 32767 metres at a millimetre a second.
printf 'drive_speed_mm_s = 1\nlength_unit_mm = 1000\n' >"$tmp/slow.txt"
listing "$tmp/far.txt" "FD 32767"
guarded 20 2000 "slow long drive" run --model "$tmp/slow.txt" --floor "$assets/room.floor" "$tmp/far.txt"
[ $rc -eq 0 ] || fail "slow long drive: exit $rc: $(cat "$tmp/err")"
[ "$(sed -n 3p "$tmp/out")" = "x=0 y=125 heading=90" ] || fail "slow long drive: '$(cat "$tmp/out")'"

# Driving along a wall of two kilometres that the body just touches, as slowly as a model may.
printf 'zolvane-floor 1\nstart 0 0 90\nwall 75 -1000000 75 1000000\n' >"$tmp/glide.floor"
guarded 20 2000 "along a wall" run --model "$tmp/slow.txt" --floor "$tmp/glide.floor" "$tmp/far.txt"
[ $rc -eq 0 ] || fail "along a wall: exit $rc: $(cat "$tmp/err")"
[ "$(sed -n 3p "$tmp/out")" = "x=0 y=32767000 heading=90" ] || fail "along a wall: '$(cat "$tmp/out")'"

# ---- floors of many items ----
# 100,000 walls, and one line of 100,000 points, under a loop reading every sensor.
awk 'BEGIN { print "zolvane-floor 1"; print "start 0 0 90"
             for (i = 0; i < 100000; i++) printf "wall %d 500 %d 520\n", i % 2000 - 1000, i % 2000 - 1000 }' >"$tmp/walls.floor"
awk 'BEGIN { printf "zolvane-floor 1\nstart 0 0 90\nline 4"
             for (i = 0; i < 50000; i++) printf " %d -300 %d -310", i % 1000 - 500, i % 1000 - 499
             print "" }' >"$tmp/points.floor"
listing "$tmp/sense.txt" "MOTOR 30,40" "A=PCX" "B=ADC0" "GOTO 30"
for floor in walls points; do
    guarded 20 2000 "$floor floor" run --floor "$tmp/$floor.floor" "$tmp/sense.txt"
    [ $rc -eq 0 ] || fail "$floor floor: exit $rc: $(cat "$tmp/err")"
    [ "$(head -1 "$tmp/out")" = "step limit" ] || fail "$floor floor: '$(cat "$tmp/out")'"
done
# Past the floor's limits: refused at once, naming the file, the line and the limit.
awk 'BEGIN { print "zolvane-floor 1"; for (i = 0; i <= 100000; i++) print "box 0 0 1 1" }' >"$tmp/boxes.floor"
guarded 20 2000 "too many boxes" run --floor "$tmp/boxes.floor" "$tmp/sense.txt"
[ $rc -eq 1 ] || fail "too many boxes: exit $rc"
grep -qF "\"$tmp/boxes.floor\", line 100002:" "$tmp/err" && grep -qF "100000 walls and boxes" "$tmp/err" ||
    fail "too many boxes: '$(cat "$tmp/err")'"
# A 63 MB floor of one line of 16.5 million points: refused within 800 MB.
{
    printf 'zolvane-floor 1\nline 1'
    head -c 66000000 /dev/zero | tr '\0' ' ' | sed 's/    / 0 1/g' | head -c 66000000
    printf '\n'
} >"$tmp/huge.floor"
guarded 20 800 "huge floor" run --floor "$tmp/huge.floor" "$tmp/sense.txt"
[ $rc -eq 1 ] || fail "huge floor: exit $rc"
grep -qF "line 2: " "$tmp/err" && grep -qF "points" "$tmp/err" || fail "huge floor: '$(head -c 300 "$tmp/err")'"

# ---- what the messages quote ----
# A long unknown item and terminal escapes: a short excerpt on one line, the escapes written out.
{
    printf 'zolvane-floor 1\n\033]0;title\007\033[2J'
    head -c 20000000 /dev/zero | tr '\0' x
    printf '\n'
} >"$tmp/escapes.floor"
printf 'wait_unit_ms = 1\n\033[2J\033]0;title\007 = 1\n' >"$tmp/escapes.model"
for args in "--floor $tmp/escapes.floor" "--model $tmp/escapes.model"; do
    guarded 20 2000 "escapes $args" run $args "$tmp/sense.txt"
    [ $rc -eq 1 ] || fail "escapes $args: exit $rc"
    [ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "escapes $args: $(wc -l <"$tmp/err") lines"
    [ "$(wc -c <"$tmp/err")" -lt 400 ] || fail "escapes $args: $(wc -c <"$tmp/err") bytes"
    LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' "$tmp/err" && fail "escapes $args: control bytes reach the terminal"
    grep -qF '\x1B' "$tmp/err" || fail "escapes $args: '$(cat "$tmp/err")'"
done

# ---- the simulated clock ----
# Waits of a minute a unit for ever: the clock's end stops the run with an error.
printf 'wait_unit_ms = 60000\n' >"$tmp/minutes.txt"
listing "$tmp/forever.txt" "WAIT 2147483647" "GOTO 20"
guarded 20 2000 "clock" run --model "$tmp/minutes.txt" "$tmp/forever.txt"
[ $rc -eq 1 ] || fail "clock: exit $rc: $(cat "$tmp/out")"
grep -q "^error 20: the simulated clock" "$tmp/out" || fail "clock: '$(cat "$tmp/out")'"

# ---- outputs that cannot be written ----
if [ -w /dev/full ]; then
    for command in "run download/example/listing.txt" "check download/example/listing.txt"; do
        timeout 20 "$tool" $command >/dev/full 2>"$tmp/err"
        rc=$?
        [ $rc -eq 1 ] || fail "$command > /dev/full: exit $rc"
        grep -q "cannot write the output" "$tmp/err" || fail "$command > /dev/full: '$(cat "$tmp/err")'"
    done
fi

# ---- a listing of 3,000,000 lines the download leaves out ----
head -c 3000000 /dev/zero | tr '\0' '\n' | sed 's/^$/x/' >"$tmp/unreadable.txt"
guarded 20 700 "unreadable lines" run "$tmp/unreadable.txt"
[ $rc -eq 0 ] || fail "unreadable lines: exit $rc: $(head -c 300 "$tmp/err")"
[ "$(head -1 "$tmp/out")" = end ] || fail "unreadable lines: '$(cat "$tmp/out")'"
[ "$(wc -l <"$tmp/err")" -le 30 ] || fail "unreadable lines: $(wc -l <"$tmp/err") lines of warnings"
grep -qF "line 1 of the text: the download leaves this line out" "$tmp/err" ||
    fail "unreadable lines: the first is not named: '$(head -3 "$tmp/err")'"
grep -qF "and 2999990 more lines the download leaves out" "$tmp/err" ||
    fail "unreadable lines: no count of the rest: '$(tail -2 "$tmp/err")'"

exit $((failures > 0))
