#include "MessagePump.h"

namespace {
void TranslateAndDispatch(MSG& msg) {
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

TMessageHandler Handler = TranslateAndDispatch;
} // namespace

void SetMessageHandler(TMessageHandler handler) { Handler = handler ? handler : TranslateAndDispatch; }

void ProcessMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Returning here rather than going on: with the quit flag set again, every later
      // peek would hand out WM_QUIT once more.
      PostQuitMessage(int(msg.wParam));
      return;
    }
    Handler(msg);
  }
}
