#!/usr/bin/env bash
# End-to-end check of malformed settings files: binary garbage, NUL bytes, a 1 MB line, bytes that are no code
# page 932 text, CR-only line ends, byte-order marks, UTF-8 without a mark and duplicate sections. With each the program starts, takes
# what it can read and the defaults for the rest (place, offset, colours, the real date shown), quits with
# status 0, stores its place, and keeps every line it does not own.
# Usage: e2e_settings_malformed.sh <horaweld binary> <tests/e2e folder>
set -uo pipefail

# shellcheck source=e2e-lib.sh
source "$(dirname -- "${BASH_SOURCE[0]}")/e2e-lib.sh" "$@"
xv_start_wm

# The fixture with an offset of half a real day (20 game days): a file read with it shows another day number in
# the title than one whose offset is the default 0.
far=$XV_SCRATCH/far.ini
sed 's/^Adjust=[^\r]*\r$/Adjust=43200\r/' "$fixture" >"$far"
[ "$(e2e_setting_value Adjust "$far")" = 43200 ] || fail "could not set Adjust=43200 in a copy of the fixture"

# Without a file beside it the program keeps its settings in the private configuration folder, first copied from
# a delivered file when one is found: none is, here, whatever the machine has installed.
export XDG_DATA_DIRS=$XV_SCRATCH/no-data
own_ini=$XDG_CONFIG_HOME/horaweld/Horaweld.ini

# write_case NAME FILE: the settings file of the case (none for "missing"). Values that must not be read are
# offsets of 43200 and places away from the corner.
write_case() {
  case $1 in
    missing) rm -f -- "$2" ;;
    garbage) perl -e 'srand(9); print map { chr(int(rand(256))) } 1 .. 4096' >"$2" ;;
    nul-bytes)
      printf '[Setting]\r\nLeft=\x004500\r\nTop\x00=3000\r\nBackColor=\x00FF0000\r\nAdjust=\x0043200\r\n' >"$2"
      printf 'HideRealDatetime\x00=1\r\n[Mo\x00onGate]\r\n01=\x00x\r\n' >>"$2"
      ;;
    long-line)
      { printf '[Setting]\r\n' && head -c 1048576 /dev/zero | tr '\0' 'x' && printf '\r\nLeft=4500\r\nTop=3000\r\n'; } >"$2"
      ;;
    bad-cp932)
      # A section whose name is no text, then lead bytes without their trail byte and bytes that map to nothing.
      printf '[\xa0\xfd\xfe]\r\nLeft=4500\r\nAdjust=43200\r\n[Setting]\r\n\x81\x20\xff=\x80\xfd\x81\r\nTop=3000\r\n' >"$2"
      ;;
    cr-only) tr -d '\n' <"$far" >"$2" ;;
    utf8-bom) { printf '\xef\xbb\xbf' && iconv -f CP932 -t UTF-8 "$far"; } >"$2" ;;
    utf8-plain) iconv -f CP932 -t UTF-8 "$far" >"$2" ;;
    utf16-bom) { printf '\xff\xfe' && iconv -f CP932 -t UTF-16LE "$far"; } >"$2" ;;
    duplicate-sections)
      printf '[Setting]\r\nTop=3000\r\n[Unrelated]\r\nk=v\r\n[SETTING]\r\nLeft=4500\r\nHideRealDatetime=1\r\nAdjust=43200\r\n' >"$2"
      ;;
    *) fail "no case $1" ;;
  esac
}

# lines_kept OLD NEW: every line of OLD stands in NEW, in the same order, apart from the values of the four place
# keys of the first [Setting] section, which the quit writes. Line ends of every style split lines.
lines_kept() {
  perl -e '
    sub lines {
      open my $f, "<:raw", $_[0] or return ();
      local $/;
      my @l = split /\r\n|\r|\n/, scalar(<$f> // "");
      my ($in, $seen) = (0, 0);
      for (@l) {
        if (/^\s*\[/) { $in = !$seen && /^\s*\[\s*setting\s*\]/i; $seen ||= $in }
        elsif ($in && /^\s*(top|left|height|width)\s*=/i) { $_ = lc($1) . "=<place>" }
      }
      return @l;
    }
    my @old = lines($ARGV[0]);
    my @new = lines($ARGV[1]);
    my $j = 0;
    for my $line (@old) {
      $j++ while $j < @new && $new[$j] ne $line;
      exit 1 if $j >= @new;
      $j++;
    }' "$1" "$2"
}

# The cases: what the program must show with each file. Left 4500 and Top 3000 twips are 300 and 200 pixels.
#   name                frame origin  Adjust
cases=(
  "missing            0 0           0"
  "garbage            0 0           0"
  "nul-bytes          0 0           0"
  "long-line          300 200       0"
  "bad-cp932          0 200         0"
  "cr-only            300 200       43200"
  "utf8-bom           300 200       43200"
  "utf8-plain         300 200       43200"
  "utf16-bom          300 200       43200"
  "duplicate-sections 0 200         0"
)

reference_size="" reference_boxes=""
for row in "${cases[@]}"; do
  read -r name x y adjust <<<"$row"
  write_case "$name" "$ini"
  [ -f "$ini" ] && cp -- "$ini" "$XV_SCRATCH/before.ini"

  e2e_start pid wid
  at_place() { [ "$(xv_frame_origin "$wid")" = "$x $y" ]; }
  e2e_poll 3000 at_place || fail "$name: the frame is at ($(xv_frame_origin "$wid")), expected ($x $y)"
  e2e_check_title_day "$wid" "$adjust"
  size=$(e2e_frame_size "$wid")
  boxes=$(e2e_value_boxes "$wid" | awk '{ print $3 }' | tr '\n' ' ')
  if [ "$name" = missing ]; then
    # Without a file everything is a default: the size and colours the other cases must show too.
    [ "$boxes" = "FFFFFF FFFFFF FFFFFF FFFFFF " ] || fail "$name: the value fields are filled with '$boxes', expected white"
    reference_size=$size reference_boxes=$boxes
  fi
  [ "$size" = "$reference_size" ] || fail "$name: the frame is $size pixels, without a file it is $reference_size"
  [ "$boxes" = "$reference_boxes" ] || fail "$name: the value fields are filled with '$boxes', without a file '$reference_boxes'"
  [ "$(e2e_count_windows "$pid")" -eq 1 ] || fail "$name: the program shows more windows than the strip"

  e2e_quit "$pid" "$wid"
  # A UTF-16 file must still be one, and is compared as the text it holds.
  text=$ini old_text=$XV_SCRATCH/before.ini
  if [ "$name" = missing ]; then
    [ ! -e "$ini" ] || fail "$name: the program wrote a settings file beside itself"
    text=$own_ini
  fi
  if [ "$name" = utf16-bom ]; then
    [ "$(head -c 2 "$ini" | od -An -tx1 | tr -d ' ')" = fffe ] || fail "$name: the quit lost the byte-order mark"
    iconv -f UTF-16 -t UTF-8 "$ini" >"$XV_SCRATCH/text.ini" 2>/dev/null || fail "$name: the quit wrote bytes that are no UTF-16"
    iconv -f UTF-16 -t UTF-8 "$old_text" >"$XV_SCRATCH/old-text.ini"
    text=$XV_SCRATCH/text.ini old_text=$XV_SCRATCH/old-text.ini
  fi
  [ "$(e2e_setting_value Left "$text")" = $((x * 15)) ] && [ "$(e2e_setting_value Top "$text")" = $((y * 15)) ] ||
    fail "$name: after the quit the file holds Left=$(e2e_setting_value Left "$text") Top=$(e2e_setting_value Top "$text"), expected $((x * 15)) and $((y * 15))"
  if [ -f "$old_text" ]; then
    lines_kept "$old_text" "$text" || fail "$name: the quit lost or changed lines it does not own"
  fi
  case $name in
    cr-only) [ "$(tr -dc '\n' <"$ini" | wc -c)" -eq 0 ] || fail "$name: the quit wrote LF line ends into a CR-only file" ;;
    utf8-bom)
      [ "$(head -c 3 "$ini" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "$name: the quit lost the byte-order mark"
      iconv -f UTF-8 -t UTF-8 "$ini" >/dev/null 2>&1 || fail "$name: the quit wrote bytes that are no UTF-8"
      ;;
    utf8-plain)
      [ "$(head -c 3 "$ini" | od -An -tx1 | tr -d ' ')" != efbbbf ] || fail "$name: the quit added a byte-order mark"
      iconv -f UTF-8 -t UTF-8 "$ini" >/dev/null 2>&1 || fail "$name: the quit wrote bytes that are no UTF-8"
      ;;
  esac
  rm -f -- "$XV_SCRATCH/before.ini"
  pass "$name: started at ($x $y), $size pixels, '$E2E_TITLE', fields $boxes; quit with 0 and stored its place"
done

echo "e2e_settings_malformed: all checks passed"
