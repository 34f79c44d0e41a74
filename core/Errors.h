#pragma once
// The program's errors carry the text the user sees; the application's message loop shows
// it in the error box and carries on.
#include <exception>
#include <string>

class Exception : public std::exception {
public:
  explicit Exception(std::wstring message) : message_(std::move(message)) {}
  const std::wstring& Message() const { return message_; }
  const char* what() const noexcept override { return "Quorvane error (see Message())"; }

private:
  std::wstring message_;
};

// Registry errors: a value that is no string, or that could not be read.
class ERegistryException : public Exception {
public:
  using Exception::Exception;
};

// An index outside a list's items.
class EListError : public Exception {
public:
  using Exception::Exception;
};

// The settings file could not be read or written. A failed save leaves the file's old bytes,
// except where it is marked damaged: then it could not even write them back.
class EFileError : public Exception {
public:
  explicit EFileError(std::wstring message, bool damaged = false)
      : Exception(std::move(message)), damaged_(damaged) {}
  bool Damaged() const { return damaged_; }

private:
  bool damaged_;
};

// Formats a message whose single "%s" or "%d" placeholder takes the argument.
std::wstring FormatText(const std::wstring& pattern, const std::wstring& argument);
std::wstring FormatText(const std::wstring& pattern, long long argument);
