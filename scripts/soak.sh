#!/usr/bin/env bash
# Plays N games (default 100) with the asan build of the runner: random input scripts, seeds, roles, scenes and
# stores holding odd values of the saved keys. Prints runs, crashes and sanitizer reports; each failing run
# leaves a repro folder (store before the run, input script, command line, output) under build/soak/.
# Not part of scripts/test.sh. Needs the sqlite3 shell (Debian package sqlite3).
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-100}"
if ! [[ "$runs" =~ ^[0-9]+$ ]] || [ "$runs" -eq 0 ]; then
    echo "usage: scripts/soak.sh N [SEED] (N runs, a whole number above 0)" >&2
    exit 2
fi
RANDOM="${2:-$$}"
if ! command -v sqlite3 >/dev/null; then
    echo "soak: the sqlite3 shell is missing; install it with: sudo apt-get install -y sqlite3" >&2
    exit 1
fi
scripts/build.sh asan >/dev/null
runner="$PWD/build/asan/app/quellary"
out="$PWD/build/soak"
rm -rf "$out"
mkdir -p "$out"
# A sanitizer finding aborts the run, so a crash and a report both show in the exit code and the output.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:abort_on_error=1"

pick() { local a=("$@"); echo "${a[RANDOM % ${#a[@]}]}"; }

buttons=("Fire" "Jump" "Crouch" "Reload" "Zoom" "Use" "Throw Grenade" "Select Next Weapon" "Select Previous Weapon"
         "Melee Attack" "Drop Weapon" "Holster Weapon" "Fire Mode" "Prone" "Lean Left" "Lean Right" "Bullet Time"
         "Pause" "Toggle Camera" "Select Next Grenade")
axes=("Joystick Move X" "Joystick Move Y" "Joystick Look X" "Joystick Look Y")
clicks=("Canvas/PlayButton" "Canvas/Nothing" "Canvas" "Canvas/PauseButton"
        "Menu Canvas/Main Menu Panel/Play Button" "Menu Canvas/Mode Panel/Hide Button"
        "Menu Canvas/Mode Panel/Seek Button" "Menu Canvas/Level Panel/Level Scroll/Level 1"
        "Consent Canvas/User Splash/Ad Settings Button" "Consent Canvas/Consent Panel/Ok Button"
        "Celebration/Win UI/Reward Gauge/No Thanks Button" "Player Canvas/Taser Button")
# SQL literals for odd values, by the kind the key is read as.
odd_ints=("0" "1" "-1" "2" "3" "7" "19" "100" "2147483647" "-2147483648" "2147483646")
odd_floats=("0.0" "-0.0" "0.2" "2.5" "100.0" "-5.0" "1e-45" "3.4e38" "-3.4e38" "9e999" "-9e999" "1e300")
odd_strings=("''" "'MusicOn'" "'MusicOff'" "'SoundOn'" "'hide'" "CAST(x'ff41' AS TEXT)" "'$(printf 'x%.0s' {1..300})'")
int_keys=(Level HideLevel SeekLevel FirstTimeGameStarted FirstTimeCoins ModePanel AnyLevel firstObjectShown
          Map_2_Unlocked SelectedMonsterIndex SelectedHumanIndex Coins Key Score_Coins Diamond Energy RevivalCount
          Health_Box Total_Grenades Selected_Weapon UseFlamethrower Vibration AutoShoot AutoAssist BloodColor
          CurrentEnvironment WeeklyCount RemoveAdCount TotalKills TotalHeadshots GrenadeTutorial MedkitTutorial
          IconNum ConsentAd GunBought0 GunBought16 UnlockSeeker1 UnlockHider2)
string_keys=(Music SFX "Game Type")

make_store() {
    local file="$1" sql="CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), value ANY) STRICT;"
    sql+="INSERT INTO prefs VALUES('PREF_ROLE','int',$(pick 0 1 2 -1));"
    local k
    for k in "${int_keys[@]}"; do
        [ $((RANDOM % 3)) -eq 0 ] || continue
        if [ $((RANDOM % 10)) -eq 0 ]; then # the wrong kind now and then
            sql+="INSERT INTO prefs VALUES('$k','string',$(pick "${odd_strings[@]}"));"
        else
            sql+="INSERT INTO prefs VALUES('$k','int',$(pick "${odd_ints[@]}"));"
        fi
    done
    if [ $((RANDOM % 2)) -eq 0 ]; then
        sql+="INSERT INTO prefs VALUES('SensitivitySlider','float',$(pick "${odd_floats[@]}"));"
    fi
    for k in "${string_keys[@]}"; do
        if [ $((RANDOM % 2)) -eq 0 ]; then sql+="INSERT INTO prefs VALUES('$k','string',$(pick "${odd_strings[@]}"));"; fi
    done
    sqlite3 "$file" "$sql"
}

make_script() {
    local seconds="$1" lines=$((RANDOM % 30)) i
    echo "# soak road"
    for ((i = 0; i < lines; i++)); do
        local at="$((RANDOM % (seconds + 1))).$((RANDOM % 100))"
        case $((RANDOM % 12)) in
        0 | 1 | 2) echo "at $at press $(pick "${buttons[@]}")" ;;
        3 | 4) echo "at $at hold $(pick "${buttons[@]}") for 0.$((RANDOM % 9 + 1))" ;;
        5 | 6 | 7) echo "at $at axis $(pick "${axes[@]}") $(pick -1 -0.5 0 0.3 0.8 1) for $((RANDOM % 3)).$((RANDOM % 9 + 1))" ;;
        8) echo "at $at click $(pick "${clicks[@]}")" ;;
        9) echo "at $at key $(pick K Escape Space)" ;;
        10) if [ $((RANDOM % 4)) -eq 0 ]; then echo "at $at quit"; fi ;;
        *) echo "# $at" ;;
        esac
    done
}

crashes=0
reports=0
failures=0
for ((n = 1; n <= runs; n++)); do
    work="$out/run"
    rm -rf "$work"
    mkdir -p "$work"
    seconds=$((RANDOM % 12 + 1))
    make_store "$work/store.db"
    cp "$work/store.db" "$work/store-before.db"
    make_script "$seconds" >"$work/input.txt"
    args=(--scene "$(pick Splash MainMenu Gameplay Gameplay Gameplay Sniper CoverFire Chase Demo Matchmaking Multiplayer)" --seed "$((RANDOM * 32768 + RANDOM))" --seconds "$seconds"
          --store "$work/store.db" --input "$work/input.txt" --state-out "$work/state.json" --quiet)
    rc=0
    (cd "$work" && "$runner" "${args[@]}") >"$work/stdout" 2>"$work/stderr" || rc=$?
    report=0
    if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/stderr"; then
        report=1
    fi
    if [ "$rc" -ne 0 ] || [ "$report" -eq 1 ]; then
        failures=$((failures + 1))
        if [ "$rc" -ge 128 ]; then crashes=$((crashes + 1)); fi
        if [ "$report" -eq 1 ]; then reports=$((reports + 1)); fi
        repro="$out/fail-$n"
        mv "$work" "$repro"
        printf '%q ' "$runner" "${args[@]}" >"$repro/command"
        echo >>"$repro/command"
        echo "soak: run $n failed (exit $rc): $(grep -m1 -E 'Sanitizer|runtime error|quellary:' "$repro/stderr" || true)"
        echo "      repro: $repro (the store before the run: store-before.db)"
    fi
done
rm -rf "$out/run"
echo "soak: $runs runs, $failures failed, $crashes crashes, $reports sanitizer reports"
[ "$failures" -eq 0 ]
