#include "SingleInstance.h"

#include <algorithm>

#include "ErrorBox.h"
#include "FileSystem.h"
#include "HandOver.h"
#include "SettingsLocation.h"
#include "SettingsPlace.h"
#include "WindowMessages.h"

namespace {
const wchar_t* const WindowClass = L"QuorvaneInstance";
const ULONG_PTR HandOverMark = 0x51564832; // "QVH2": data of ours, not of a stray sender
// The first's answers to WM_COPYDATA; 0 is a refusal (not ours, or too late).
const LRESULT AnswerTaken = 1, AnswerBusy = 2;
// An answer given this close to the later start's deadline may reach it too late, and it
// would tell its user that nothing answered while the first acts on the request.
const ULONGLONG LateMargin = 500;
} // namespace

TSingleInstance::TSingleInstance(const std::wstring& settingsFile) : name_(InstanceName(SystemFoldedPath(settingsFile))) {
  // Local to the session: a user's windows are only ever reached in the session they run in.
  lock_.reset(CreateMutexW(nullptr, TRUE, (L"Local\\" + name_).c_str()));
  // Without a lock at all nothing can be kept apart; the start goes on as it always did.
  first_ = !lock_ || GetLastError() != ERROR_ALREADY_EXISTS;
}

TSingleInstance::~TSingleInstance() {
  StopListening();
  if (lock_ && first_) ReleaseMutex(lock_.get());
}

THandOverResult TSingleInstance::HandOver(const std::vector<std::wstring>& given, DWORD limitMs,
                                          const std::function<bool()>& whileBusy) {
  std::vector<std::wstring> args(given.begin(), given.begin() + std::ptrdiff_t(std::min(given.size(), HandOverArgCount)));
  if (!HandOverFits(args)) return THandOverResult::hoTooLong;
  // A deadline further away than the limit is refused by the first.
  limitMs = DWORD(std::min<ULONGLONG>(limitMs, HandOverLimitMs));
  ULONGLONG deadline = GetTickCount64() + limitMs;
  bool busy = false;
  for (;;) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return THandOverResult::hoNoAnswer;
    if (HWND w = FindWindowExW(HWND_MESSAGE, nullptr, WindowClass, name_.c_str())) {
      DWORD pid = 0;
      GetWindowThreadProcessId(w, &pid);
      // The user started this process, so it may pass the right to come to the front on.
      AllowSetForegroundWindow(pid);
      const std::string block = EncodeHandOver({deadline, args});
      COPYDATASTRUCT data{HandOverMark, DWORD(block.size()), const_cast<char*>(block.data())};
      DWORD_PTR answer = 0;
      // A hung first (no message handled for seconds) fails at once; one stopped or busy in
      // a handler fails at the deadline. The message may still be handled after that: the
      // deadline it carries tells the first not to act on it then.
      if (SendMessageTimeoutW(w, WM_COPYDATA, 0, LPARAM(&data), SMTO_ABORTIFHUNG, DWORD(deadline - now), &answer)) {
        if (answer == DWORD_PTR(AnswerTaken)) return THandOverResult::hoTaken;
        // Alive, but launching, starting or ending: wait for it as long as it keeps answering.
        if (answer == DWORD_PTR(AnswerBusy)) {
          deadline = GetTickCount64() + limitMs;
          busy = true;
        }
      }
    }
    const HANDLE lock = lock_.get();
    DWORD wait = WAIT_TIMEOUT;
    if (busy && whileBusy) {
      // The caller's window is kept alive meanwhile: its input is handled as it comes, and
      // the next try still waits for the rest of the pause.
      const ULONGLONG until = GetTickCount64() + 100;
      for (;;) {
        if (!whileBusy()) return THandOverResult::hoGaveUp;
        const ULONGLONG t = GetTickCount64();
        if (t >= until) break;
        wait = MsgWaitForMultipleObjects(1, &lock, FALSE, DWORD(until - t), QS_ALLINPUT);
        if (wait != WAIT_OBJECT_0 + 1) break;
        wait = WAIT_TIMEOUT;
      }
    } else {
      wait = WaitForSingleObject(lock, 100);
    }
    if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED) {
      first_ = true;
      return THandOverResult::hoFirst;
    }
  }
}

void TSingleInstance::Listen(THandOverReceiver& receiver) {
  receiver_ = &receiver;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = WindowClass;
  RegisterClassExW(&wc);
  window_.reset(CreateWindowExW(0, WindowClass, name_.c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, this));
}

void TSingleInstance::Retry() {
  if (window_ && !pending_.empty()) PostMessageW(window_.get(), WM_HANDOVER, 0, 0);
}

void TSingleInstance::StopListening() {
  window_.reset();
  pending_.clear();
  receiver_ = nullptr;
}

LRESULT TSingleInstance::Take(const COPYDATASTRUCT& data) {
  if (data.dwData != HandOverMark) return 0;
  const std::optional<THandOver> handOver = AcceptedHandOver(data.lpData, data.cbData, GetTickCount64(), LateMargin);
  if (!handOver) return 0;
  // Any program of the user's can send; what waits stays one request, and none is taken while
  // one is acted on (a launch ends the launcher, and would leave a second one unrun).
  if (!receiver_) return AnswerBusy;
  if (!receiver_->Accepting() || delivering_ || pending_.size() >= MaxPendingHandOvers) {
    receiver_->Refused();
    return AnswerBusy;
  }
  pending_.push_back(handOver->Args);
  // Acted on later: the sender waits while we work, and whatever the answer opens (an error
  // box) must not hold it.
  if (!PostMessageW(window_.get(), WM_HANDOVER, 0, 0)) {
    pending_.pop_back();
    return AnswerBusy;
  }
  return AnswerTaken;
}

void TSingleInstance::Deliver() {
  // Never a request inside another one's handling, whose wait pumps this window's messages.
  if (delivering_) return;
  const struct TDelivering {
    bool& flag;
    explicit TDelivering(bool& f) : flag(f) { flag = true; }
    ~TDelivering() { flag = false; }
  } delivering(delivering_);
  while (receiver_ && !pending_.empty()) {
    std::vector<std::wstring> args = std::move(pending_.front());
    pending_.pop_front();
    // Taken off first: arguments whose handling failed (and was shown) are not tried again.
    if (!receiver_->Received(args)) {
      pending_.push_front(std::move(args));
      return;
    }
  }
}

LRESULT CALLBACK TSingleInstance::WindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Only the creation's own: another program can send a WM_NCCREATE later, its structure
  // copied across, and must neither name the object behind the window nor, through the
  // default handling, give the window the name in it.
  if (msg == WM_NCCREATE) {
    if (GetWindowLongPtrW(wnd, GWLP_USERDATA)) return TRUE;
    SetWindowLongPtrW(wnd, GWLP_USERDATA, LONG_PTR(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
  }
  auto* self = reinterpret_cast<TSingleInstance*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
  if (!self || self->window_.get() != wnd) return DefWindowProcW(wnd, msg, wp, lp);
  LRESULT result = 0;
  switch (msg) {
  case WM_COPYDATA:
    CallHandler([&] { result = self->Take(*reinterpret_cast<const COPYDATASTRUCT*>(lp)); });
    return result;
  case WM_HANDOVER:
    CallHandler([&] { self->Deliver(); });
    return 0;
  }
  return DefWindowProcW(wnd, msg, wp, lp);
}
