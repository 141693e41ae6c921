#!/bin/bash
# zolvane grade [--out FILE.csv] CHALLENGE CHART.lcs|FOLDER ...: the verdict and reason of each
# chart in the order given (a folder's charts sorted by name), a bad chart failing its row while
# grading goes on, --out, and the exit statuses 0, 1 and 2. Run from tests/fixtures with the
# tool's path as $1.
source "$(dirname "${BASH_SOURCE[0]}")/common.bash" "$1"
challenges=../../assets/examples/challenges
examples=../../assets/examples
header='chart,result,time_ms,reason'

# Each bundled challenge passes with its example chart: exit 0, the header and one row.
for challenge in "$challenges"/*.challenge; do
    chart=${challenge%.challenge}.lcs
    "$tool" grade "$challenge" "$chart" >"$tmp/out" 2>"$tmp/err"
    rc=$?
    [ $rc -eq 0 ] || fail "$challenge: exit $rc: $(cat "$tmp/out" "$tmp/err")"
    [ "$(head -1 "$tmp/out")" = "$header" ] || fail "$challenge: header '$(head -1 "$tmp/out")'"
    [[ "$(sed -n 2p "$tmp/out")" =~ ^"$chart",pass,[0-9]+,$ ]] || fail "$challenge: row '$(sed -n 2p "$tmp/out")'"
    [ "$(wc -l <"$tmp/out")" -eq 2 ] || fail "$challenge: $(wc -l <"$tmp/out") lines"
    [ -s "$tmp/err" ] && fail "$challenge: stderr $(cat "$tmp/err")"
done
[ "$(ls "$challenges"/*.challenge | wc -l)" -eq 5 ] || fail "not five bundled challenges"

# A class in a folder, sorted by name; a file that is not a chart is left out of the folder.
mkdir "$tmp/class"
cp "$challenges/drive-to-box.lcs" "$tmp/class/anna.lcs"        # passes
cp "$challenges/maze.lcs" "$tmp/class/ben.lcs"                  # FD 900 hits the box
cp "$examples/square.lcs" "$tmp/class/carl.lcs"                 # a small square near the start
cp lint/errors/chart.lcs "$tmp/class/dora.lcs"                  # the program check finds errors
printf 'not a chart' >"$tmp/class/emil.lcs"                     # cannot be read
cp "$examples/lights.lcs" "$tmp/class/fay.lcs"                  # blinks for ever: time runs out
printf 'notes' >"$tmp/class/notes.txt"
"$tool" grade "$challenges/drive-to-box.challenge" "$tmp/class" >"$tmp/out" 2>"$tmp/err"
rc=$?
[ $rc -eq 1 ] || fail "class: exit $rc, expected 1"
[ -s "$tmp/err" ] && fail "class: stderr $(cat "$tmp/err")"
expected="$header
$tmp/class/anna.lcs,pass,3752,
$tmp/class/ben.lcs,fail,4130,touched a box at 4130 ms
$tmp/class/carl.lcs,fail,8022,did not end inside the goal
$tmp/class/dora.lcs,fail,0,\"the program has errors: block 2: No Label is named exactly \"\"loop\"\": the one at block 1 is named \"\"Loop\"\", and names must match in letter case and blanks. Choose \"\"Loop\"\" here, or rename that Label.\"
$tmp/class/emil.lcs,fail,0,cannot read the chart: PLACEHOLDER
$tmp/class/fay.lcs,fail,10000,did not end inside the goal"
emil=$(sed -n 6p "$tmp/out")
[[ "$emil" =~ ^"$tmp/class/emil.lcs,fail,0,"(\")?"cannot read the chart: " ]] || fail "class: unreadable row '$emil'"
expected=${expected/"$tmp/class/emil.lcs,fail,0,cannot read the chart: PLACEHOLDER"/$emil}
[ "$(cat "$tmp/out")" = "$expected" ] || fail "class: $(diff <(echo "$expected") "$tmp/out")"

# Charts in the order given, a folder among them; a chart that is not there fails its row.
"$tool" grade "$challenges/drive-to-box.challenge" "$tmp/class/carl.lcs" "$tmp/missing.lcs" \
    "$tmp/class/anna.lcs" >"$tmp/out" 2>"$tmp/err"
rc=$?
[ $rc -eq 1 ] || fail "order: exit $rc, expected 1"
[ "$(cut -d, -f1,2 "$tmp/out" | tr '\n' ' ')" = "chart,result $tmp/class/carl.lcs,fail $tmp/missing.lcs,fail $tmp/class/anna.lcs,pass " ] ||
    fail "order: '$(cat "$tmp/out")'"
[ "$(sed -n 3p "$tmp/out")" = "$tmp/missing.lcs,fail,0,\"cannot read the chart: Cannot open file \"\"$tmp/missing.lcs\"\". No such file or directory\"" ] ||
    fail "missing: '$(sed -n 3p "$tmp/out")'"

# --out: the same rows into the file, nothing on stdout; every chart passing gives 0.
"$tool" grade --out "$tmp/grades.csv" "$challenges/drive-to-box.challenge" "$tmp/class/anna.lcs" \
    "$tmp/class/anna.lcs" >"$tmp/out" 2>"$tmp/err"
rc=$?
[ $rc -eq 0 ] || fail "out: exit $rc: $(cat "$tmp/err")"
[ -s "$tmp/out" ] && fail "out: stdout '$(cat "$tmp/out")'"
[ "$(cat "$tmp/grades.csv")" = "$header
$tmp/class/anna.lcs,pass,3752,
$tmp/class/anna.lcs,pass,3752," ] || fail "out: '$(cat "$tmp/grades.csv")'"
# A file that cannot be written: said, exit 1.
"$tool" grade --out "$tmp/no/such/folder.csv" "$challenges/drive-to-box.challenge" "$tmp/class/anna.lcs" >"$tmp/out" 2>"$tmp/err"
rc=$?
[ $rc -eq 1 ] || fail "out unwritable: exit $rc"
grep -q "^zolvane: .*folder.csv" "$tmp/err" || fail "out unwritable: stderr '$(cat "$tmp/err")'"

# A folder without charts: said on stderr, and grading fails.
mkdir "$tmp/empty"
"$tool" grade "$challenges/drive-to-box.challenge" "$tmp/empty" >"$tmp/out" 2>"$tmp/err"
rc=$?
[ $rc -eq 1 ] || fail "empty folder: exit $rc, expected 1"
[ "$(cat "$tmp/out")" = "$header" ] || fail "empty folder: '$(cat "$tmp/out")'"
[ "$(cat "$tmp/err")" = "zolvane: grade: the folder \"$tmp/empty\" holds no chart (.lcs)" ] || fail "empty folder: stderr '$(cat "$tmp/err")'"

# A challenge that cannot be read: one line naming the file and the line, exit 2, nothing graded.
printf 'zolvane-challenge 1\ngoal 0 0 0 10\n' >"$tmp/flat.challenge"
"$tool" grade "$tmp/flat.challenge" "$tmp/class" >"$tmp/out" 2>"$tmp/err"
rc=$?
[ $rc -eq 2 ] || fail "bad challenge: exit $rc, expected 2"
[ -s "$tmp/out" ] && fail "bad challenge: stdout '$(cat "$tmp/out")'"
[ "$(cat "$tmp/err")" = "zolvane: grade: Challenge \"$tmp/flat.challenge\", line 2: the rectangle has no area: its corners must differ in both X and Y" ] ||
    fail "bad challenge: stderr '$(cat "$tmp/err")'"
"$tool" grade "$tmp/none.challenge" "$tmp/class" >"$tmp/out" 2>"$tmp/err"
[ $? -eq 2 ] || fail "missing challenge: exit not 2"
[ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "missing challenge: stderr '$(cat "$tmp/err")'"

# Wrong usage: exit 2.
for args in "" "$challenges/maze.challenge" "--out" "--out x.csv $challenges/maze.challenge" \
    "--fast $challenges/maze.challenge $tmp/class" "--out a.csv --out b.csv $challenges/maze.challenge $tmp/class"; do
    # shellcheck disable=SC2086
    "$tool" grade $args >"$tmp/out" 2>"$tmp/err"
    rc=$?
    [ $rc -eq 2 ] || fail "usage '$args': exit $rc, expected 2"
    [ -s "$tmp/out" ] && fail "usage '$args': stdout '$(cat "$tmp/out")'"
done

exit $((failures > 0))
