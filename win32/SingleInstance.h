#pragma once
// One launcher per settings file: the first start holds a lock named after the file's path
// and a message window of the same name; a later start finds that window, hands it its
// arguments and ends, so that two windows never save over each other's changes.
#include <windows.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ScopedWin.h"

// The first launcher's side of a hand-over.
class THandOverReceiver {
public:
  // Whether a hand-over may be taken now. Asked while the later start waits for the answer,
  // so it only looks at state; a launcher that is starting, launching or ending says no, and
  // the later start waits until it answers yes or lets the lock go.
  virtual bool Accepting() const = 0;
  // A later start's arguments, its own name left out; runs from the message loop, never
  // inside the later start's call. False when they cannot be acted on yet: they are kept and
  // offered again at the next Retry.
  virtual bool Received(const std::vector<std::wstring>& args) = 0;
  // A later start is told to wait (the launcher is busy): what the user waits for should show.
  virtual void Refused() {}

protected:
  ~THandOverReceiver() = default;
};

enum class THandOverResult {
  hoTaken,    // the first launcher took the arguments
  hoFirst,    // the lock came free: this process holds it now and is the first
  hoNoAnswer, // the first launcher did not answer within the limit
  hoGaveUp,   // the user gave up waiting for a busy first launcher
  hoTooLong,  // the arguments are too long to hand over; nothing was sent
};

class TSingleInstance {
public:
  // Takes the lock for the settings file, or learns that another process holds it.
  explicit TSingleInstance(const std::wstring& settingsFile);
  ~TSingleInstance();
  TSingleInstance(const TSingleInstance&) = delete;
  TSingleInstance& operator=(const TSingleInstance&) = delete;

  // Whether this process holds the lock.
  bool First() const { return first_; }

  // In a later start: hands the arguments to the first launcher, which may then come to the
  // front. Each answer that it is busy starts the limit again; no answer at all for
  // limitMs (at most HandOverLimitMs), or none in time, gives hoNoAnswer. Only the arguments
  // the launcher uses are sent; longer than MaxHandOverChars together, they are not. From the
  // first busy answer on, whileBusy is called between tries (the caller shows why it waits,
  // and handles its window's messages then); its false gives hoGaveUp.
  THandOverResult HandOver(const std::vector<std::wstring>& args, DWORD limitMs,
                           const std::function<bool()>& whileBusy = {});

  // In the first: from now on until StopListening, later starts are answered and what they
  // hand over goes to the receiver, one request at a time: while one waits or is being acted
  // on, the later starts beyond it are told that it is busy, and so wait themselves.
  void Listen(THandOverReceiver& receiver);
  // Offers the arguments the receiver could not act on yet again, from the message loop.
  void Retry();
  void StopListening();

private:
  static LRESULT CALLBACK WindowProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT Take(const COPYDATASTRUCT& data);
  void Deliver();

  std::wstring name_;
  TScopedHandle lock_;
  TScopedWindow window_;
  THandOverReceiver* receiver_ = nullptr;
  std::deque<std::vector<std::wstring>> pending_;
  bool first_ = false;
  bool delivering_ = false; // a request is being acted on: its handling may pump messages
};
