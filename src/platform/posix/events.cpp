// Pending events of the thread's default GLib main context (where GTK delivers its events).
#include "platform/events.h"

#include <glib.h>

void processPendingEvents() {
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}
