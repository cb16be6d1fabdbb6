#!/bin/bash
# Makes one of the game's sound effects from nothing but synthesis: make_sound.sh NAME OUTPUT.mp3
#
# Every effect shares one warm, soft character: sine and plucked tones in C major, gentle attacks, a small room,
# the harsh top rolled off. The build runs this once per effect; with sox's repeatable mode the noise and dither
# are the same on every run, so the output only changes when a recipe does.
set -eu

readonly RATE=44100
readonly BITRATE=96
# Peak levels in dBFS: most effects sit just under full scale, the ones heard many times a minute lower.
readonly LEVEL=-3
readonly LEVEL_QUIET=-9
readonly LEVEL_KEY=-14

# Notes of the scale, in Hz.
readonly C3=130.81 E3=164.81 G3=196.00 A3=220.00
readonly C4=261.63 D4=293.66 E4=329.63 G4=392.00 A4=440.00 B4=493.88
readonly C5=523.25 D5=587.33 E5=659.26 F5=698.46 G5=783.99 A5=880.00 B5=987.77
readonly C6=1046.50 D6=1174.66 E6=1318.51 G6=1567.98 A6=1760.00 C7=2093.00 E7=2637.02

sox() { command sox -R -V1 "$@"; }
calc() { awk "BEGIN { print $* }"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A new file in the work folder. Recipes run in subshells, so no counter would survive between them.
fresh() { mktemp --tmpdir="$work" --suffix=.wav part.XXXXXX; }

# tone LENGTH WAVE FREQ ATTACK: one enveloped voice that swells in over ATTACK and dies away to the end.
tone() {
  local out
  out=$(fresh)
  sox -n -r $RATE -c 1 "$out" synth "$1" "$2" "$3" fade l "$4" "$1" "$(calc "$1 - $4")"
  echo "$out"
}

# glide LENGTH FROM TO ATTACK: a sine sliding from one pitch to another as it dies away.
glide() {
  local out
  out=$(fresh)
  sox -n -r $RATE -c 1 "$out" synth "$1" sine "$2/$3" fade l "$4" "$1" "$(calc "$1 - $4")"
  echo "$out"
}

# swell LENGTH FROM TO IN OUT: a sine sliding up or down that fades in over IN and out over OUT.
swell() {
  local out
  out=$(fresh)
  sox -n -r $RATE -c 1 "$out" synth "$1" sine "$2/$3" fade h "$4" "$1" "$5"
  echo "$out"
}

# bell LENGTH FREQ: a soft struck bell; its upper partials die sooner than the fundamental.
bell() {
  local out a b c
  out=$(fresh)
  a=$(tone "$1" sine "$2" 0.004)
  b=$(tone "$(calc "$1 * 0.5")" sine "$(calc "$2 * 2")" 0.002)
  c=$(tone "$(calc "$1 * 0.25")" sine "$(calc "$2 * 3.01")" 0.002)
  sox -m -v 1 "$a" -v 0.35 "$b" -v 0.12 "$c" "$out"
  echo "$out"
}

# mallet LENGTH FREQ: a wooden bar, as on a marimba: a short bright knock over a round tone.
mallet() {
  local out a b
  out=$(fresh)
  a=$(tone "$1" sine "$2" 0.003)
  b=$(tone 0.05 sine "$(calc "$2 * 4")" 0.001)
  sox -m -v 1 "$a" -v 0.25 "$b" "$out"
  echo "$out"
}

# pluck LENGTH FREQ: a plucked string, softened.
pluck() {
  local out
  out=$(fresh)
  sox -n -r $RATE -c 1 "$out" synth "$1" pluck "$2" lowpass 3500 fade 0.002 "$1" "$(calc "$1 * 0.6")"
  echo "$out"
}

# breath LENGTH COLOUR LOW HIGH ATTACK: a band of noise that swells in and out, like a page turning or air moving.
breath() {
  local out
  out=$(fresh)
  sox -n -r $RATE -c 1 "$out" synth "$1" "$2" sinc "$3-$4" fade q "$5" "$1" "$(calc "$1 - $5")"
  echo "$out"
}

# at SECONDS FILE: the file, starting that late.
at() {
  local out
  out=$(fresh)
  sox "$2" "$out" pad "$1"
  echo "$out"
}

# apply FILE EFFECT...: the file through the effects.
apply() {
  local out in=$1
  shift
  out=$(fresh)
  sox "$in" "$out" "$@"
  echo "$out"
}

# mix FILE... (each may be preceded by -v GAIN): the files played together.
mix() {
  local out
  out=$(fresh)
  sox -m "$@" "$out"
  echo "$out"
}

# finish IN PEAK ROOM: rolls off the rumble and the hiss, adds a room of ROOM percent (0 for none), cuts the
# silent tail, sets the peak, and encodes to the output.
finish() {
  local trimmed=$work/trimmed.wav wav=$work/final.wav room=()
  if [ "$3" != 0 ]; then
    room=(pad 0 0.6 reverb "$3" 60 30)
  fi
  sox "$1" "$trimmed" highpass 70 lowpass 7500 gain -n -12 "${room[@]}" reverse silence 1 0.002 -60d reverse
  # The encoder needs silence after the last sound, or it loses the end of the shortest ones.
  sox "$trimmed" "$wav" fade 0 -0 0.01 gain -n "$2" pad 0 0.06
  lame --quiet --noreplaygain -b $BITRATE -m m "$wav" "$output"
}

# --- The effects -------------------------------------------------------------------------------------------------

# A breath of air rising into a two-note chime: the start of a game.
sound_play_button() {
  local air sweep c g
  air=$(breath 0.32 pinknoise 500 4000 0.26)
  sweep=$(swell 0.3 300 1000 0.25 0.05)
  c=$(at 0.26 "$(bell 0.6 $C6)")
  g=$(at 0.33 "$(bell 0.7 $G6)")
  finish "$(mix -v 0.5 "$air" -v 0.15 "$sweep" -v 0.8 "$c" -v 0.6 "$g")" $LEVEL 25
}

# Two soft low notes falling, the second sagging: a near miss, not a scolding.
sound_notguessed_popup() {
  local first second
  first=$(tone 0.22 sine $E4 0.01)
  second=$(glide 0.45 $C4 $A3 0.01)
  finish "$(mix -v 0.8 "$first" -v 0.9 "$(at 0.16 "$second")")" $LEVEL 20
}

# A bright arpeggio up the major chord, the top note ringing with a sparkle over it.
sound_guessed_popup() {
  finish "$(mix -v 0.7 "$(pluck 0.3 $C5)" -v 0.7 "$(at 0.07 "$(pluck 0.3 $E5)")" \
    -v 0.7 "$(at 0.14 "$(pluck 0.35 $G5)")" -v 0.8 "$(at 0.21 "$(bell 0.7 $C6)")" \
    -v 0.3 "$(at 0.28 "$(bell 0.5 $E7)")")" $LEVEL 25
}

# The lightest tap of a pencil: heard on every key.
sound_keyboard_type() {
  local click body
  click=$(breath 0.008 whitenoise 2500 7000 0.001)
  body=$(tone 0.03 sine 1900 0.001)
  finish "$(mix -v 0.5 "$click" -v 0.6 "$body")" $LEVEL_KEY 0
}

# A small soft click falling in pitch: something folded away.
sound_close_button() {
  local fall click
  fall=$(glide 0.08 750 350 0.002)
  click=$(breath 0.006 pinknoise 1000 5000 0.001)
  finish "$(mix -v 0.9 "$fall" -v 0.3 "$click")" $LEVEL 0
}

# Two knocks on a wooden door, then a friendly ding.
sound_friendreqinv_button() {
  local knock thump ding
  knock=$(glide 0.1 330 210 0.002)
  thump=$(mix -v 0.9 "$knock" -v 0.4 "$(breath 0.03 brownnoise 200 1200 0.002)")
  ding=$(bell 0.5 $A5)
  finish "$(mix -v 1 "$thump" -v 1 "$(at 0.14 "$thump")" -v 0.45 "$(at 0.3 "$ding")")" $LEVEL 15
}

# A bubble rising and popping: a message sent.
sound_chatsend() {
  local rise pop
  rise=$(swell 0.09 350 1100 0.01 0.05)
  pop=$(at 0.08 "$(tone 0.06 sine $E6 0.002)")
  finish "$(mix -v 0.9 "$rise" -v 0.4 "$pop")" $LEVEL 12
}

# Two plucked notes rising a fourth: a message has come.
sound_chatreceive() {
  finish "$(mix -v 0.9 "$(pluck 0.3 $G5)" -v 0.9 "$(at 0.1 "$(pluck 0.45 $C6)")")" $LEVEL 20
}

# A page flipping open onto a soft pluck.
sound_chatopen_list() {
  local page note
  page=$(breath 0.14 pinknoise 800 5000 0.06)
  note=$(at 0.09 "$(pluck 0.25 $D5)")
  finish "$(mix -v 0.6 "$page" -v 0.8 "$note")" $LEVEL 15
}

# Three bells falling down the chord over a low hum: the round is over.
sound_timeup() {
  local low
  low=$(tone 1.3 sine $C3 0.05)
  finish "$(mix -v 0.7 "$(bell 0.5 $G4)" -v 0.7 "$(at 0.2 "$(bell 0.5 $E4)")" \
    -v 0.8 "$(at 0.4 "$(bell 1.0 $C4)")" -v 0.35 "$(at 0.4 "$low")")" $LEVEL 30
}

# A woodblock tick, once a second near the end of a round.
sound_timer() {
  local block knock
  block=$(tone 0.05 sine 1050 0.001)
  knock=$(tone 0.02 sine 2600 0.001)
  finish "$(mix -v 0.9 "$block" -v 0.3 "$knock")" $LEVEL_QUIET 0
}

# A coin: a quick step up a fourth, softly square.
sound_hint1_button() {
  local low high
  low=$(tone 0.07 square $B5 0.002)
  high=$(tone 0.3 square $E6 0.002)
  finish "$(apply "$(mix -v 0.5 "$low" -v 0.5 "$(at 0.065 "$high")")" lowpass 2500)" $LEVEL 15
}

# A shop till: a bright chip and a ringing chord of small bells.
sound_hint_button() {
  local chip
  chip=$(breath 0.02 whitenoise 3000 7000 0.001)
  finish "$(mix -v 0.4 "$chip" -v 0.6 "$(at 0.01 "$(bell 0.5 $E6)")" -v 0.5 "$(at 0.04 "$(bell 0.5 $G6)")" \
    -v 0.4 "$(at 0.07 "$(bell 0.55 $C7)")")" $LEVEL 20
}

# A small fanfare: three quick notes up, then the whole chord held and shimmering.
sound_reward_popup() {
  local chord=() note
  for note in $C5 $E5 $G5 $C6; do
    chord+=(-v 0.45 "$(at 0.3 "$(tone 1.6 triangle "$note" 0.02)")")
  done
  finish "$(apply "$(mix -v 0.6 "$(mallet 0.15 $G4)" -v 0.6 "$(at 0.1 "$(mallet 0.15 $C5)")" \
    -v 0.6 "$(at 0.2 "$(mallet 0.15 $E5)")" "${chord[@]}" -v 0.3 "$(at 0.3 "$(bell 1.2 $G6)")")" \
    tremolo 6 15 lowpass 3000)" $LEVEL 30
}

# A heart flying off in a sparkle of high pings.
sound_sendheart1_button() {
  local rise sparks=() delay=0 note
  rise=$(swell 0.25 600 1300 0.05 0.15)
  for note in $C6 $E6 $G6 $C7 $E7; do
    sparks+=(-v 0.35 "$(at "$delay" "$(bell 0.3 "$note")")")
    delay=$(calc "$delay + 0.045")
  done
  finish "$(mix -v 0.4 "$rise" "${sparks[@]}")" $LEVEL 30
}

# Two dull low bumps, the second lower: no hearts left.
sound_nohearts_notif() {
  local first second
  # Pitched above what a phone's small speaker drops, with an octave on top so that it still reads as a bump.
  first=$(mix -v 1 "$(glide 0.13 280 190 0.005)" -v 0.3 "$(glide 0.08 560 380 0.003)")
  second=$(mix -v 1 "$(glide 0.18 230 150 0.005)" -v 0.3 "$(glide 0.1 460 300 0.003)")
  finish "$(apply "$(mix -v 1 "$first" -v 1 "$(at 0.17 "$second")")" lowpass 1200)" $LEVEL 10
}

# A little marimba tune ending on a rolled chord: welcome to the menu.
sound_mainmenu_start() {
  finish "$(mix -v 0.6 "$(mallet 0.25 $C5)" -v 0.6 "$(at 0.12 "$(mallet 0.25 $E5)")" \
    -v 0.6 "$(at 0.24 "$(mallet 0.25 $G5)")" -v 0.6 "$(at 0.36 "$(mallet 0.25 $E5)")" \
    -v 0.6 "$(at 0.48 "$(mallet 0.3 $A5)")" -v 0.5 "$(at 0.62 "$(mallet 0.9 $G5)")" \
    -v 0.45 "$(at 0.65 "$(mallet 0.9 $C6)")" -v 0.4 "$(at 0.68 "$(mallet 0.9 $E6)")" \
    -v 0.3 "$(at 0.62 "$(tone 1.0 sine $C4 0.02)")")" $LEVEL 25
}

# Three bells rolled up into a wide open chord: connected.
sound_server_connected() {
  finish "$(mix -v 0.6 "$(bell 1.1 $C5)" -v 0.5 "$(at 0.07 "$(bell 1.0 $G5)")" \
    -v 0.45 "$(at 0.14 "$(bell 0.9 $D6)")" -v 0.25 "$(at 0.14 "$(tone 1.0 sine $G3 0.03)")")" $LEVEL 30
}

if [ $# -ne 2 ]; then
  echo "usage: $0 NAME OUTPUT.mp3" >&2
  exit 2
fi
readonly output=$2
recipe=sound_$(echo "$1" | tr '[:upper:]' '[:lower:]')
if ! declare -F "$recipe" >/dev/null; then
  echo "$0: no sound named $1" >&2
  exit 2
fi
mkdir -p "$(dirname "$output")"
"$recipe"
