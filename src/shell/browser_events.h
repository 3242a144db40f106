// BrowserEvents: the program's one handler through which the browser host reports browser
// events; what it does with them is the program's policy, the table's layout the host's.
// The host calls its 23 operations by position in its method table (after destroy and copy);
// three of them act: 1 adds a switch to the engine's command line, 3 passes each navigation
// to the navigation filter and returns its verdict, 10 remembers the browser's window.
#pragma once
#include "host/host_abi.h"

using BrowserEvents = host::EventHandler;

// The program's one handler, handed to elibBasisInterface.
extern BrowserEvents browserEvents;
