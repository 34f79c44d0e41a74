#include "TextFile.h"

#include "Errors.h"

void RaiseReadError(const std::wstring& path, const std::wstring& reason) {
  throw EFileError(L"設定ファイル \"" + path + L"\" を読み込めません: " + reason);
}

void RaiseWriteError(const std::wstring& path, const std::wstring& reason) {
  throw EFileError(L"設定ファイル \"" + path + L"\" に書き込めません: " + reason);
}
