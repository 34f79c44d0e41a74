#pragma once
// The one place where a failure that leaves an event handler is caught and shown. Every window
// procedure, loop and form event guards its handlers through it, so that no control or form
// needs the application object, and nothing unwinds through the system's code.
#include <exception>
#include <string>

#include "Errors.h"

// Shows a handler's failure to the user; the application installs one captioned with its title.
using TErrorBox = void (*)(const std::wstring& message);
void SetErrorBox(TErrorBox box);
void ShowErrorBox(const std::wstring& message);
void ShowErrorBox(const std::exception& e);
// What the box says when a handler throws something that carries no message.
extern const wchar_t* const UnknownErrorText;

// Calls an event handler. A failure that leaves it is shown in the error box, and the caller
// carries on as if the handler had returned.
template <class F> void CallHandler(F&& handler) noexcept {
  try {
    handler();
  } catch (const Exception& e) {
    ShowErrorBox(e.Message());
  } catch (const std::exception& e) {
    ShowErrorBox(e);
  } catch (...) {
    ShowErrorBox(UnknownErrorText);
  }
}
