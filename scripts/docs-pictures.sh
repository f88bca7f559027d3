#!/usr/bin/env bash
# Makes the pictures of docs/ (shown in the README) from the current game with its own --screenshot,
# each on a fresh data folder that a headless run has brought to where a player meets the screen:
# the first start done, 1250 coins, "#fake_level" the level's number and "#level" one less, sound and
# vibration on, and the tutorial seen where the picture does not show it. Seed 1 throughout.
#   scripts/docs-pictures.sh [-b BINARY] [NAME...]   (NAME: level3, level-lose, menu, ...; all by default)
# BINARY defaults to build/release/app/boltworks (./play builds it). Needs no display; the tablet
# picture is scaled to 540 px wide with ImageMagick's convert where it is installed.
set -euo pipefail
cd "$(dirname "$0")/.."

bin=build/release/app/boltworks
if [[ ${1:-} == -b ]]; then
  bin=$2
  shift 2
fi
[[ -x $bin ]] || { echo "docs-pictures: $bin is not built (scripts/build.sh release boltworks)" >&2; exit 1; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

wanted=("$@")
want() {
  [[ ${#wanted[@]} -eq 0 ]] && return 0
  local w
  for w in "${wanted[@]}"; do [[ $w == "$1" ]] && return 0; done
  return 1
}

set_int() { printf '{"do":"set","key":"%s","int":%s}\n' "$1" "$2"; }
wait_s() { printf '{"do":"wait","seconds":%s}\n' "$1"; }
tap_bolt() { printf '{"do":"tap","bolt":"%s"}\n' "$1"; }
tap_button() { printf '{"do":"tap","button":"%s"}\n' "$1"; }

level() { printf 'content/levels/level-%02d.json' "$1"; }

# shot NAME LEVEL STORED ACTIONS ARGS...: docs/NAME.png with the stored progress at level LEVEL, its
# data folder holding STORED (set lines) besides the common values, the screenshot run driven by the
# script ACTIONS (empty for none) and given ARGS.
shot() {
  local name=$1 level=$2 stored=$3 actions=$4
  shift 4
  want "$name" || return 0
  local dir=$work/$name
  mkdir -p "$dir"
  {
    set_int '#first_game' 1
    set_int '#money' 1250
    set_int '#fake_level' "$level"
    set_int '#level' $((level - 1))
    set_int '#audio' 1
    set_int '#vibration' 1
    [[ -z $stored ]] || printf '%s\n' "$stored"
    printf '{"do":"quit"}\n'
  } >"$dir/prepare.jsonl"
  # Through the menu, so the first start has stored its values (the extra slot's stock among them).
  "$bin" --headless --data-dir "$dir" --seed 1 --scene "Main Menu" --script "$dir/prepare.jsonl" >/dev/null
  local args=(--data-dir "$dir" --seed 1 --screenshot "$dir/$name.png")
  if [[ -n $actions ]]; then
    printf '%s\n' "$actions" >"$dir/actions.jsonl"
    args+=(--script "$dir/actions.jsonl")
  fi
  "$bin" "${args[@]}" "$@" >/dev/null
  cp "$dir/$name.png" "docs/$name.png"
  echo "docs/$name.png"
}

# The levels at their start.
shot level3 3 "$(set_int '#tutorial_3' 1)" "" --level "$(level 3)" --no-intro --size 540x960 --after 1
shot level12 12 "" "" --level "$(level 12)" --no-intro --size 540x960 --after 1
shot level26 26 "" "" --level "$(level 26)" --no-intro --size 540x960 --after 1
shot level39-tall 39 "" "" --level "$(level 39)" --no-intro --size 540x1200 --after 1
shot level21-tablet 21 "" "" --level "$(level 21)" --no-intro --size 768x1024 --after 1
if want level21-tablet && command -v convert >/dev/null; then
  convert docs/level21-tablet.png -resize 540x docs/level21-tablet.png
fi
shot level-booster 12 "$(set_int '#ability_Magnet' 2)" "$(wait_s 0.5; tap_button abilities.Magnet)" \
  --level "$(level 12)" --no-intro --size 540x960 --after 0.3

# The menu and its settings, past the loading screen.
shot menu 3 "" "$(wait_s 2.6)" --scene "Main Menu" --size 540x960 --after 0.5
shot menu-settings 3 "" "$(wait_s 2.6; tap_button settingsButton)" --scene "Main Menu" --size 540x960 --after 0.5

# The opening and the tutorials, as a fresh install meets them.
shot level1-intro 1 "" "" --level "$(level 1)" --size 540x960 --after 1.35
shot level1-tutorial 1 "" "" --level "$(level 1)" --size 540x960 --after 3.9
shot level2-tutorial 2 "" "$(wait_s 3.6; tap_button tutorial.buttonBuy; wait_s 1.8)" \
  --level "$(level 2)" --size 540x960 --after 0.1

# Level 3's buy and pause screens and its colour-blind mode.
shot level-buy 3 "$(set_int '#tutorial_3' 1)" "$(wait_s 0.5; tap_button abilities.Recolor)" \
  --level "$(level 3)" --no-intro --size 540x960 --after 0.5
shot level-pause 3 "$(set_int '#tutorial_3' 1)" "$(wait_s 0.5; tap_button pauseButton)" \
  --level "$(level 3)" --no-intro --size 540x960 --after 0.5
shot level3-colorblind 3 "$(set_int '#tutorial_3' 1; set_int '#colorblind' 1)" "" \
  --level "$(level 3)" --no-intro --size 540x960 --after 1

# The end of a level: level 1 won (each bolt's three screws, 0.5 s apart), its roulette claimed, and
# level 2 lost (taps on screws no open box takes until the wait row is full), caught just before the
# box that comes next takes its colour's waiting screws.
win=$(for bolt in PlateTopLeft PlateTopRight PlateBottom; do
  for _ in 1 2 3; do tap_bolt $bolt; wait_s 0.5; done
done; wait_s 3)
shot level-win 1 "$(set_int '#tutorial_1' 1)" "$win" --level "$(level 1)" --no-intro --size 540x960 --after 0.62
shot level-coins 1 "$(set_int '#tutorial_1' 1)" "$win"$'\n'"$(tap_button roulette.adButton)" \
  --level "$(level 1)" --no-intro --size 540x960 --after 1.45
lose=$(for bolt in RibbonLeft RibbonTop RibbonTop RibbonBottom RibbonBottom RibbonLeft RibbonRight RibbonRight \
  BoxLeft BoxRight; do tap_bolt $bolt; wait_s 0.6; done)
shot level-lose 2 "$(set_int '#tutorial_2' 1)" "$lose" --level "$(level 2)" --no-intro --size 540x960 --after 0.17
