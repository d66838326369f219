"""Works out, for the end-to-end test of the alerts, a clock offset that makes a moongate open a given number of
real seconds from now, and what the notice of that opening must say.

Usage: alert_moment.py <Horaweld.ini> <seconds until the opening>
Prints four lines: the offset, the destination's name, the opening and the closing as the timetable and the
notices show them (hh:nn of the computer's clock). The rotation is that of 21 destinations: the gate of game day g
of real day D leads to destination ((40 D + g - 1 + 15) mod 21) + 1, counted from 2005-07-21."""

import datetime
import math
import sys

from settings_names import destinations


def main():
    names = destinations(sys.argv[1])
    ahead = float(sys.argv[2])
    moment = datetime.datetime.now() + datetime.timedelta(seconds=ahead)
    seconds = moment.hour * 3600 + moment.minute * 60 + moment.second + moment.microsecond / 1e6
    # Game 18:00 lies 1620 s into each 2160 s game day; the offset puts the opening at `seconds`. Kept between
    # -1080 and 1080 and to hundredths, as the arrows' steps are stored.
    adjust = (1620 - seconds) % 2160
    if adjust > 1080:
        adjust -= 2160
    adjust = round(adjust, 2)
    slot = (seconds + adjust) % 86400
    game_day = int(slot // 2160) + 1
    day = (moment.date() - datetime.date(2005, 7, 21)).days
    destination = (40 * day + game_day - 1 + 15) % 21
    # The gate opens at game 18:00, a whole second of the game clock's real day; by the computer's clock that is
    # the offset sooner, in the second the fraction is cut off to.
    opening = math.floor(round(slot) - adjust) % 86400
    closing = (opening + 1080) % 86400
    print(f"{adjust:.2f}")
    print(names[destination])
    print(f"{opening // 3600:02d}:{opening % 3600 // 60:02d}")
    print(f"{closing // 3600:02d}:{closing % 3600 // 60:02d}")


if __name__ == "__main__":
    main()
