// The calling thread's pending window-system events.
#pragma once

// Dispatches the events already waiting for this thread, without waiting for more.
void processPendingEvents();
