#pragma once
// The one pump for waits that must keep the windows alive (the process runner's poll) and for
// the application object, so that both hand every message to the same handling.
#include <windows.h>

// Handles one message taken from the queue, WM_QUIT included. The application installs its own
// (its forms' keyboard handling before dispatch, and the end of the program for a WM_QUIT);
// nullptr restores plain translate and dispatch.
using TMessageHandler = void (*)(MSG& msg);
void SetMessageHandler(TMessageHandler handler);

// Hands one message to the installed handler.
void HandleMessage(MSG& msg);

// Handles every message waiting in the calling thread's queue, then returns. A WM_QUIT goes to
// the handler like any other message and the round goes on: posting it again would starve the
// pump, since it is handed out before input, paint and timers.
void ProcessMessages();
