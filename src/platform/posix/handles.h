// Owners of GLib objects and strings on linux: GLib's own g_autoptr(Type) for objects and
// boxed values (GObject types, GVariant) and g_autofree for strings, so every path out of a
// function drops its references. The counterpart of win32/handles.h; this side needs no
// types of its own. File descriptors stay plain where the result of close() is the answer.
#pragma once
#include <gio/gio.h>
#include <glib.h>
