#!/usr/bin/env bash
# Plays N games (default 100) with the asan build of the runner: random input scripts (clicks on object paths the
# scene really has, taken from the state files of a first run per scene and of every game since), seeds, roles,
# scenes, stores holding odd values of the saved keys and services files (random fills, failures, delays, remote
# values of the wrong type). A game fails when it exits other than 0, prints a sanitizer report, runs longer than
# SOAK_HANG seconds (default 60), leaves a state file that is not JSON or a store that does not pass SQLite's
# integrity check. Prints runs and failures by kind; each failing run leaves a repro folder (store before the run,
# input script, services file, command line, output) under build/soak/.
# Not part of scripts/test.sh. Needs the sqlite3 shell (Debian package sqlite3).
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-100}"
if ! [[ "$runs" =~ ^[0-9]+$ ]] || [ "$runs" -eq 0 ]; then
    echo "usage: scripts/soak.sh N [SEED] (N runs, a whole number above 0)" >&2
    exit 2
fi
RANDOM="${2:-$$}"
hang="${SOAK_HANG:-60}"
if ! command -v sqlite3 >/dev/null; then
    echo "soak: the sqlite3 shell is missing; install it with: sudo apt-get install -y sqlite3" >&2
    exit 1
fi
scripts/build.sh asan quellary >/dev/null
runner="$PWD/build/asan/app/quellary"
out="$PWD/build/soak"
rm -rf "$out"
mkdir -p "$out"
# A sanitizer finding aborts the run, so a crash and a report both show in the exit code and the output.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:abort_on_error=1"

pick() { local a=("$@"); echo "${a[RANDOM % ${#a[@]}]}"; }
chance() { [ $((RANDOM % $1)) -eq 0 ]; } # one time in N

scenes=(Splash MainMenu Gameplay Gameplay Gameplay Sniper CoverFire Chase Demo Matchmaking Multiplayer)
# Object paths of a state file, one a line (a '#' would start a comment in a script).
paths_of() { sqlite3 :memory: "SELECT json_extract(value, '$.path') FROM json_each(readfile('$1'), '$.objects')" |
    grep -v '#' || true; }

# Every button, axis and key the game reads (a script naming another is refused before the game starts).
names_in() { sed -n "/$1\[\] = {/,/};/p" player/ControlNames.h | grep -o '"[^"]*"' | tr -d '"'; }
mapfile -t buttons < <(names_in kButtons)
mapfile -t axes < <(names_in kAxes)
mapfile -t keys < <(names_in kKeys)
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

# The shipped services file's remote keys, given values of any type.
config_keys=()
mapfile -t config_keys < <(sqlite3 :memory: \
    "SELECT key FROM json_each(readfile('scenes/services/default.json'), '$.remoteConfig.values')")
ad_units=(admob-banner-placeholder admob-banner-2-placeholder admob-mrec-placeholder admob-interstitial-placeholder
          admob-rewarded-placeholder admob-app-open-placeholder admob-app-open-2-placeholder
          admob-app-open-3-placeholder max-banner-placeholder max-banner-2-placeholder max-mrec-placeholder
          max-interstitial-placeholder max-rewarded-placeholder max-app-open-placeholder)
error_codes=(Unspecified NoFill NetworkError NetworkTimeout NoNetwork FullscreenAdAlreadyShowing FullscreenAdNotReady)
delays=(0 0 0.1 0.5 0.5 2 9 30)

outcome() {
    local f=()
    f+=("\"fill\": \"$(pick fill fill fill fail noFill)\"" "\"loadDelay\": $(pick "${delays[@]}")")
    if chance 3; then f+=("\"errorCode\": \"$(pick "${error_codes[@]}")\"" "\"error\": \"$(pick "No fill" "" "timed out")\""); fi
    if chance 4; then f+=("\"showFails\": $(pick true false)"); fi
    if chance 3; then f+=("\"reward\": $(pick true false)"); fi
    if chance 3; then f+=("\"revenue\": $(pick 0 0.0123 5 1000)"); fi
    if chance 4; then f+=("\"network\": \"$(pick AppLovin AdMob "")\""); fi
    if chance 3; then f+=("\"showSeconds\": $(pick 0 0.5 2 10)"); fi
    if chance 4; then f+=("\"click\": $(pick true false)"); fi
    if chance 3; then f+=("\"closeOrder\": \"$(pick closeThenFocus focusThenClose)\""); fi
    local IFS=,
    echo "{${f[*]}}"
}

make_services() {
    local units=() values=() u k
    for u in "${ad_units[@]}"; do
        if chance 5; then units+=("\"$u\": $(outcome)"); fi
    done
    for k in "${config_keys[@]}"; do
        chance 2 || continue
        # Each key now and then gets a value of another type than the game reads it as.
        values+=("\"$k\": $(pick true false true 0 1 30 -5 0.5 1e9 '""' '"yes"' '"true"' '"30"')")
    done
    local IFS=,
    cat <<JSON
{"ads": {"default": $(outcome), "units": {${units[*]}},
         "firstNetwork": {"initDelay": $(pick "${delays[@]}"),
                          "adapters": [{"name": "GADMobileAds", "description": "Google Mobile Ads", "ready": $(pick true true false)}]},
         "secondNetwork": {"initDelay": $(pick "${delays[@]}")}},
 "cloud": {"delay": $(pick "${delays[@]}"), "fails": $(pick false false false true), "failure": "soak"},
 "remoteConfig": {"origin": $(pick 0 1 2 2), "delay": $(pick "${delays[@]}"), "completes": $(pick true true true false),
                  "values": {${values[*]}}}}
JSON
}

make_script() {
    local seconds="$1" pool="$2" lines=$((RANDOM % 30)) i
    local scene_paths=()
    [ -f "$pool" ] && mapfile -t scene_paths <"$pool"
    echo "# soak road"
    for ((i = 0; i < lines; i++)); do
        local at="$((RANDOM % (seconds + 1))).$((RANDOM % 100))"
        case $((RANDOM % 12)) in
        0 | 1 | 2) echo "at $at press $(pick "${buttons[@]}")" ;;
        3 | 4) echo "at $at hold $(pick "${buttons[@]}") for 0.$((RANDOM % 9 + 1))" ;;
        5 | 6 | 7) echo "at $at axis $(pick "${axes[@]}") $(pick -1 -0.5 0 0.3 0.8 1) for $((RANDOM % 3)).$((RANDOM % 9 + 1))" ;;
        8) if [ ${#scene_paths[@]} -gt 0 ] && ! chance 3; then
               echo "at $at click $(pick "${scene_paths[@]}")"
           else
               echo "at $at click $(pick "${clicks[@]}")"
           fi ;;
        9) echo "at $at key $(pick "${keys[@]}")" ;;
        10) if [ $((RANDOM % 4)) -eq 0 ]; then echo "at $at quit"; fi ;;
        *) echo "# $at" ;;
        esac
    done
}

# A first run of each scene gives the pools of object paths that clicks draw from.
mkdir -p "$out/paths"
for scene in $(printf '%s\n' "${scenes[@]}" | sort -u); do
    (cd "$out" && timeout -k 5 "$hang" "$runner" --scene "$scene" --seconds 12 --store "$out/first.db" \
        --services "$PWD/scenes/services/default.json" --state-out "$out/first.json" --quiet) >/dev/null 2>&1 || true
    touch "$out/paths/$scene.txt"
    [ -f "$out/first.json" ] && paths_of "$out/first.json" | sort -u >"$out/paths/$scene.txt"
    rm -f "$out/first.json" "$out/first.db"*
done

crashes=0
reports=0
hangs=0
bad_states=0
bad_stores=0
failures=0
for ((n = 1; n <= runs; n++)); do
    work="$out/run"
    rm -rf "$work"
    mkdir -p "$work"
    seconds=$((RANDOM % 12 + 1))
    scene="$(pick "${scenes[@]}")"
    make_store "$work/store.db"
    cp "$work/store.db" "$work/store-before.db"
    make_script "$seconds" "$out/paths/$scene.txt" >"$work/input.txt"
    args=(--scene "$scene" --seed "$((RANDOM * 32768 + RANDOM))" --seconds "$seconds"
          --store "$work/store.db" --input "$work/input.txt" --state-out "$work/state.json" --quiet)
    if chance 6; then
        : # no services file: the stand-ins' own defaults
    elif chance 5; then
        args+=(--services "$PWD/scenes/services/default.json")
    else
        make_services >"$work/services.json"
        args+=(--services "$work/services.json")
    fi
    rc=0
    (cd "$work" && timeout -k 5 "$hang" "$runner" "${args[@]}") >"$work/stdout" 2>"$work/stderr" || rc=$?
    why=""
    if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/stderr"; then
        why="sanitizer report"
        reports=$((reports + 1))
    elif [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; then
        why="hung (over ${hang}s)"
        hangs=$((hangs + 1))
    elif [ "$rc" -ge 128 ]; then
        why="crashed"
        crashes=$((crashes + 1))
    elif [ "$rc" -ne 0 ]; then
        why="exit $rc"
    elif [ "$(sqlite3 :memory: "SELECT json_valid(readfile('$work/state.json'))" 2>/dev/null)" != 1 ]; then
        why="the state file is not JSON"
        bad_states=$((bad_states + 1))
    elif [ "$(sqlite3 "$work/store.db" "PRAGMA integrity_check" 2>&1)" != ok ] ||
        ! sqlite3 "$work/store.db" "SELECT count(*) FROM prefs" >/dev/null 2>&1; then
        why="the store does not open"
        bad_stores=$((bad_stores + 1))
    fi
    if [ -z "$why" ]; then
        # The scene's pool grows with what this game showed (menus opened, levels loaded).
        paths_of "$work/state.json" | sort -u - "$out/paths/$scene.txt" -o "$out/paths/$scene.txt"
        continue
    fi
    failures=$((failures + 1))
    repro="$out/fail-$n"
    mv "$work" "$repro"
    printf '%q ' "$runner" "${args[@]}" >"$repro/command"
    echo >>"$repro/command"
    echo "soak: run $n failed ($why): $(grep -a -m1 -E 'Sanitizer|runtime error|quellary:' "$repro/stderr" || true)"
    echo "      repro: $repro (the store before the run: store-before.db)"
done
rm -rf "$out/run"
echo "soak: $runs runs, $failures failed: $crashes crashes, $reports sanitizer reports, $hangs hangs," \
     "$bad_states bad state files, $bad_stores bad stores"
[ "$failures" -eq 0 ]
