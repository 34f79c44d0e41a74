#pragma once
// The one pump for waits that must keep the windows alive (the process runner's poll) and for
// the application object, so that both hand every message to the same handling.
#include <windows.h>

// Handles one message taken from the queue. The application installs its own (its forms'
// keyboard handling before dispatch); nullptr restores plain translate and dispatch.
using TMessageHandler = void (*)(MSG& msg);
void SetMessageHandler(TMessageHandler handler);

// Handles every message waiting in the calling thread's queue, then returns. A WM_QUIT met
// on the way is posted again and ends the round, so the main loop still sees it and ends.
void ProcessMessages();
