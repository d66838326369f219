#!/usr/bin/env bash
# End-to-end check of the popup menu's commands on a private virtual X server with a window manager, each chosen
# by a right click on the strip and its access key: the weekday popup above the strip, kept when chosen again,
# and gone after about five seconds; the version window modal over the strip and closed with Esc; hiding and
# showing the real date; both colour commands, cancelled and with a colour typed into the dialog.
# Usage: e2e_commands.sh <horaweld binary> <tests/e2e folder>
set -uo pipefail

# shellcheck source=e2e-lib.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/e2e-lib.sh" "$@"
xv_start_wm

e2e_start pid wid
pass "strip up: '$(xv_window_title "$wid")'"
command() { e2e_menu_command "$pid" "$wid" "$1"; }
# find_window TITLE_REGEX: the id of the program's window with that title, within 10 s.
find_window() { xv_find_window "$pid" "$1" 10000; }
gone() { [ -z "$(e2e_windows "$pid" "$1")" ]; }

# --- the weekday popup -----------------------------------------------------------
command w
popup=$(find_window '^曜日効果$') || fail "the access key w showed no weekday popup within 10 s"
opened_at=$(xv_now_ms)
e2e_has_above_state "$popup" || fail "the weekday popup's _NET_WM_STATE is '$(xv_net_wm_state "$popup" | tr '\n' ' ')'"
# Bottom to top: the popup must come after the strip.
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/^[^#]*# //' | tr -d ' ' | tr ',' '\n')
strip_at=$(grep -nix "$(printf '0x%x' "$wid")" <<<"$stacking" | cut -d: -f1)
popup_at=$(grep -nix "$(printf '0x%x' "$popup")" <<<"$stacking" | cut -d: -f1)
[ -n "$strip_at" ] && [ -n "$popup_at" ] && [ "$popup_at" -gt "$strip_at" ] ||
  fail "the weekday popup is not above the strip in the stacking order (strip ${strip_at:-?}, popup ${popup_at:-?})"
pass "the weekday popup shows above the strip, in the above state"
# Chosen again while it shows, the same popup is used.
command w
sleep 0.5
popups=$(e2e_count_windows "$pid" '^曜日効果$')
[ "$popups" -eq 1 ] || fail "$popups weekday popups after choosing the command twice, expected 1"
[ "$(e2e_windows "$pid" '^曜日効果$')" = "$popup" ] || fail "choosing the command again replaced the weekday popup"
pass "choosing the command again while it shows keeps the one popup"
e2e_poll 8000 gone '^曜日効果$' || fail "the weekday popup was still showing 8 s after it opened"
shown_ms=$(($(xv_now_ms) - opened_at))
[ "$shown_ms" -ge 4500 ] || fail "the weekday popup closed after only $shown_ms ms"
pass "the weekday popup closed itself after about $shown_ms ms"

# --- the version window ------------------------------------------------------------
command v
about=$(find_window '^Version info\. of Horaweld$') || fail "the access key v showed no version window within 10 s"
transient=$(xprop -id "$about" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
[ "$((transient))" -eq "$wid" ] || fail "the version window is transient for '${transient}', not for the strip"
xv_net_wm_state "$about" | grep -qx _NET_WM_STATE_MODAL || fail "the version window is not in the modal state"
windows=$(e2e_count_windows "$pid")
xdotool mousemove --window "$wid" 2 2 click 3
sleep 1
[ "$(e2e_count_windows "$pid")" -eq "$windows" ] || fail "a right click on the strip opened a menu behind the version window"
xdotool windowactivate --sync "$about" key Escape
e2e_poll 3000 gone '^Version info\. of Horaweld$' || fail "Esc did not close the version window"
pass "the version window was modal over the strip and Esc closed it"

# --- hiding the real date ------------------------------------------------------------
frame_width() { local w; read -r w _ < <(e2e_frame_size "$wid") && echo "$w"; }
# The game-time field is the third value field from the right, whether the real date shows or not.
game_time_left() { e2e_value_boxes "$wid" | tail -n 3 | head -n 1 | cut -d' ' -f1; }
# toggle_real_date lt|gt WIDTH STORED FIELDS: the hide-real-date command; the frame must become narrower (lt) or
# wider (gt) than WIDTH, the file hold HideRealDatetime=STORED and the strip show FIELDS value fields.
toggle_real_date() {
  width_moved() {
    local w
    w=$(frame_width)
    if [ "$1" = lt ]; then [ "$w" -lt "$2" ]; else [ "$w" -gt "$2" ]; fi
  }
  command n
  e2e_poll 3000 width_moved "$1" "$2" || fail "the hide-real-date command left the frame $2 pixels wide"
  [ "$(e2e_setting_value HideRealDatetime)" = "$3" ] ||
    fail "HideRealDatetime is '$(e2e_setting_value HideRealDatetime)', expected $3"
  [ "$(e2e_value_boxes "$wid" | wc -l)" -eq "$4" ] ||
    fail "after the hide-real-date command the strip shows $(e2e_value_boxes "$wid" | wc -l) value fields, expected $4"
}
wide=$(frame_width)
[ "$(e2e_value_boxes "$wid" | wc -l)" -eq 4 ] || fail "the strip does not show four value fields"
toggle_real_date lt "$wide" 1 3
narrow=$(frame_width)
narrow_left=$(game_time_left)
pass "hiding the real date narrowed the frame from $wide to $narrow pixels and stored 1"
toggle_real_date gt "$narrow" 0 4
# The row moves right by the room of the real date, and the window's right edge with it. (The layout reads the
# moongate state caption as it is now, so the width need not be the one of the start.)
widened=$(frame_width)
shift=$(($(game_time_left) - narrow_left))
[ "$((widened - narrow))" -eq "$shift" ] ||
  fail "showing the real date widened the frame by $((widened - narrow)) pixels but moved the game time by $shift"
pass "showing it again widened the frame to $widened pixels, as far as the game time moved right, and stored 0"

# --- the colour commands -----------------------------------------------------------
# Each dialog is titled by its command.
COLOUR_DIALOG='^(前景色|背景色)の設定$'
# A cancelled dialog leaves the file as it was, byte for byte.
for key in f b; do
  sum=$(sha256sum <"$ini")
  command "$key"
  dialog=$(find_window "$COLOUR_DIALOG") || fail "the access key $key showed no colour dialog within 10 s"
  want=前景色の設定
  [ "$key" = b ] && want=背景色の設定
  [ "$(xv_window_title "$dialog")" = "$want" ] || fail "the dialog of $key is titled '$(xv_window_title "$dialog")', expected $want"
  xdotool windowactivate --sync "$dialog" key Escape
  e2e_poll 3000 gone "$COLOUR_DIALOG" || fail "Esc did not close the colour dialog"
  sleep 0.3
  [ "$(sha256sum <"$ini")" = "$sum" ] || fail "the colour dialog of $key, cancelled, changed Horaweld.ini"
done
pass "both colour dialogs, cancelled with Esc, left Horaweld.ini unchanged"

# choose_colour KEY #rrggbb: the colour command of KEY, the colour typed into the dialog's HTML field.
choose_colour() {
  command "$1"
  dialog=$(find_window "$COLOUR_DIALOG") || fail "the access key $1 showed no colour dialog within 10 s"
  xdotool windowactivate --sync "$dialog" key alt+h type "$2"
  xdotool key Return
  e2e_poll 3000 gone "$COLOUR_DIALOG" || fail "Enter did not close the colour dialog"
}
# without_key KEY FILE: the file's lines other than KEY's.
without_key() { grep -v -a "^$1=" "$2"; }

cp -- "$ini" "$XV_SCRATCH/before-colours.ini"
choose_colour f '#1e5a28'
stored() { [ "$(e2e_setting_value "$1")" = "$2" ]; }
e2e_poll 3000 stored ForeColor 1E5A28 || fail "ForeColor is '$(e2e_setting_value ForeColor)', expected 1E5A28"
diff <(without_key ForeColor "$XV_SCRATCH/before-colours.ini") <(without_key ForeColor "$ini") >/dev/null ||
  fail "choosing the text colour changed other lines of Horaweld.ini"
# The game time is drawn in it.
game_time_drawn_in() {
  local left right count
  read -r left right _ < <(e2e_value_boxes "$wid" | tail -n 3 | head -n 1)
  import -window "$wid" "$XV_SCRATCH/fore.png" || return 1
  count=$(convert "$XV_SCRATCH/fore.png" -crop "$((right - left + 1))x12+${left}+8" +repage -depth 8 txt:- |
    grep -ci "#$1")
  [ "$count" -gt 0 ]
}
e2e_poll 2000 game_time_drawn_in 1E5A28 || fail "no pixel of the game-time field is drawn in the chosen text colour 1E5A28"
pass "a text colour typed into the dialog is stored as ForeColor=1E5A28 and draws the game time"

choose_colour b '#3c64c8'
e2e_poll 3000 stored BackColor 3C64C8 || fail "BackColor is '$(e2e_setting_value BackColor)', expected 3C64C8"
[ "$(e2e_setting_value ForeColor)" = 1E5A28 ] || fail "choosing the background colour changed ForeColor"
filled_with() { [ "$(e2e_value_boxes "$wid" | awk '{ print $3 }' | sort -u)" = "$1" ]; }
e2e_poll 2000 filled_with 3C64C8 ||
  fail "after choosing 3C64C8 the value fields are filled with '$(e2e_value_boxes "$wid" | awk '{ print $3 }' | tr '\n' ' ')'"
pass "a background colour typed into the dialog is stored as BackColor=3C64C8 and fills the four value fields"

e2e_quit "$pid" "$wid"
pass "q ended the program with status 0"
echo "e2e_commands: all checks passed"
