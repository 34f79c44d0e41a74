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

// The settings file could not be read or written.
class EFileError : public Exception {
public:
  using Exception::Exception;
};

// Formats a message whose single "%s" or "%d" placeholder takes the argument.
std::wstring FormatText(const std::wstring& pattern, const std::wstring& argument);
std::wstring FormatText(const std::wstring& pattern, long long argument);
