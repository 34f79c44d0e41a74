#include "MissingProjects.h"

namespace {
// As many as a question shows without growing past the screen.
constexpr size_t Named = 5;
} // namespace

std::wstring RemoveMissingQuestion(const std::vector<std::wstring>& gone) {
  std::wstring text = L"見つからないプロジェクトを " + std::to_wstring(gone.size()) + L" 件削除しますか？\n";
  // Naming one less than the limit leaves the line for the rest: a lone last name is no
  // longer than "ほか 1 件".
  const size_t named = gone.size() <= Named ? gone.size() : Named - 1;
  for (size_t i = 0; i < named; ++i) text += L"\n" + gone[i];
  if (named < gone.size()) text += L"\nほか " + std::to_wstring(gone.size() - named) + L" 件";
  return text;
}
