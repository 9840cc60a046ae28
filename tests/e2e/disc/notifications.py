#!/usr/bin/python3
"""A desktop's notification service on the session bus, for the disc tests: it
answers the first Notify call, prints its summary and body, one a line, and ends."""
from gi.repository import Gio, GLib

INTERFACE = """<node><interface name='org.freedesktop.Notifications'><method name='Notify'>
<arg type='s' direction='in'/><arg type='u' direction='in'/><arg type='s' direction='in'/>
<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='as' direction='in'/>
<arg type='a{sv}' direction='in'/><arg type='i' direction='in'/><arg type='u' direction='out'/>
</method></interface></node>"""

loop = GLib.MainLoop()


def called(connection, sender, path, interface, method, parameters, invocation):
    _, _, _, summary, body, _, _, _ = parameters.unpack()
    print(summary, body, sep="\n", flush=True)
    invocation.return_value(GLib.Variant("(u)", (1,)))
    GLib.idle_add(loop.quit)


def acquired(connection, name):
    interface = Gio.DBusNodeInfo.new_for_xml(INTERFACE).interfaces[0]
    connection.register_object("/org/freedesktop/Notifications", interface, called, None, None)


Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.Notifications", Gio.BusNameOwnerFlags.NONE,
                 None, acquired, None)
GLib.timeout_add_seconds(30, loop.quit)
loop.run()
