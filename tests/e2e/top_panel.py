#!/usr/bin/env python3
"""A panel along the top of the screen, as desktops put one there: a dock window across the whole width that
reserves HEIGHT pixels with _NET_WM_STRUT_PARTIAL (and the older _NET_WM_STRUT), so the window manager's work area
starts below it. Runs until it is stopped.  Usage: top_panel.py HEIGHT"""
import ctypes
import sys

x11 = ctypes.CDLL("libX11.so.6")
c_ulong, c_void_p, c_int = ctypes.c_ulong, ctypes.c_void_p, ctypes.c_int
x11.XOpenDisplay.restype = c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultScreen.argtypes = [c_void_p]
x11.XRootWindow.restype = c_ulong
x11.XRootWindow.argtypes = [c_void_p, c_int]
x11.XDisplayWidth.argtypes = [c_void_p, c_int]
x11.XCreateSimpleWindow.restype = c_ulong
x11.XCreateSimpleWindow.argtypes = [c_void_p, c_ulong, c_int, c_int, ctypes.c_uint, ctypes.c_uint, ctypes.c_uint,
                                    c_ulong, c_ulong]
x11.XInternAtom.restype = c_ulong
x11.XInternAtom.argtypes = [c_void_p, ctypes.c_char_p, c_int]
x11.XChangeProperty.argtypes = [c_void_p, c_ulong, c_ulong, c_ulong, c_int, c_int, c_void_p, c_int]
x11.XStoreName.argtypes = [c_void_p, c_ulong, ctypes.c_char_p]
x11.XMapWindow.argtypes = [c_void_p, c_ulong]
x11.XNextEvent.argtypes = [c_void_p, c_void_p]

height = int(sys.argv[1])
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("top_panel.py: cannot open the display")
screen = x11.XDefaultScreen(display)
width = x11.XDisplayWidth(display, screen)
panel = x11.XCreateSimpleWindow(display, x11.XRootWindow(display, screen), 0, 0, width, height, 0, 0, 0x303030)


def atom(name):
    return x11.XInternAtom(display, name.encode(), 0)


def cardinals(name, values, kind="CARDINAL"):
    data = (c_ulong * len(values))(*values)
    x11.XChangeProperty(display, panel, atom(name), atom(kind), 32, 0, data, len(values))


cardinals("_NET_WM_WINDOW_TYPE", [atom("_NET_WM_WINDOW_TYPE_DOCK")], "ATOM")
# left, right, top, bottom; then the start and end of each: the top one runs along the whole width.
cardinals("_NET_WM_STRUT_PARTIAL", [0, 0, height, 0, 0, 0, 0, 0, 0, width - 1, 0, 0])
cardinals("_NET_WM_STRUT", [0, 0, height, 0])
cardinals("_NET_WM_DESKTOP", [0xFFFFFFFF])
x11.XStoreName(display, panel, b"top panel")
x11.XMapWindow(display, panel)
event = ctypes.create_string_buffer(192)
while True:
    x11.XNextEvent(display, event)
