#include "MessagePump.h"

namespace {
void TranslateAndDispatch(MSG& msg) {
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

TMessageHandler Handler = TranslateAndDispatch;
} // namespace

void SetMessageHandler(TMessageHandler handler) { Handler = handler ? handler : TranslateAndDispatch; }

void HandleMessage(MSG& msg) { Handler(msg); }

void ProcessMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) Handler(msg);
}
