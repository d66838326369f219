#!/usr/bin/env python3
"""Stamps WINDOW's _NET_WM_USER_TIME with the X server's present time, as a toolkit does when its user types
into a window.  Usage: user_time.py WINDOW"""
import ctypes
import sys

x11 = ctypes.CDLL("libX11.so.6")
c_ulong, c_void_p, c_int, c_long = ctypes.c_ulong, ctypes.c_void_p, ctypes.c_int, ctypes.c_long


class XPropertyEvent(ctypes.Structure):
    _fields_ = [("type", c_int), ("serial", c_ulong), ("send_event", c_int), ("display", c_void_p),
                ("window", c_ulong), ("atom", c_ulong), ("time", c_ulong), ("state", c_int)]


class XEvent(ctypes.Union):
    _fields_ = [("type", c_int), ("xproperty", XPropertyEvent), ("pad", c_long * 24)]


x11.XOpenDisplay.restype = c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultScreen.argtypes = [c_void_p]
x11.XRootWindow.restype = c_ulong
x11.XRootWindow.argtypes = [c_void_p, c_int]
x11.XCreateSimpleWindow.restype = c_ulong
x11.XCreateSimpleWindow.argtypes = [c_void_p, c_ulong, c_int, c_int, ctypes.c_uint, ctypes.c_uint, ctypes.c_uint,
                                    c_ulong, c_ulong]
x11.XInternAtom.restype = c_ulong
x11.XInternAtom.argtypes = [c_void_p, ctypes.c_char_p, c_int]
x11.XSelectInput.argtypes = [c_void_p, c_ulong, c_long]
x11.XChangeProperty.argtypes = [c_void_p, c_ulong, c_ulong, c_ulong, c_int, c_int, c_void_p, c_int]
x11.XNextEvent.argtypes = [c_void_p, ctypes.POINTER(XEvent)]
x11.XFlush.argtypes = [c_void_p]
x11.XCloseDisplay.argtypes = [c_void_p]

PROPERTY_NOTIFY, PROPERTY_CHANGE_MASK, PROP_MODE_REPLACE, PROP_MODE_APPEND = 28, 1 << 22, 0, 2
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
root = x11.XRootWindow(display, x11.XDefaultScreen(display))
own = x11.XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0)
x11.XSelectInput(display, own, PROPERTY_CHANGE_MASK)
atom = x11.XInternAtom(display, b"_HORAWELD_TEST_TIME", 0)
x11.XChangeProperty(display, own, atom, 31, 8, PROP_MODE_APPEND, None, 0)  # 31: STRING
event = XEvent()
while True:
    x11.XNextEvent(display, ctypes.byref(event))
    if event.type == PROPERTY_NOTIFY:
        break
now = (ctypes.c_long * 1)(event.xproperty.time)
user_time = x11.XInternAtom(display, b"_NET_WM_USER_TIME", 0)
x11.XChangeProperty(display, int(sys.argv[1], 0), user_time, 6, 32, PROP_MODE_REPLACE, now, 1)  # 6: CARDINAL
x11.XFlush(display)
x11.XCloseDisplay(display)
print(event.xproperty.time)
