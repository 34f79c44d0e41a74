// Text to and from the clipboard, and a block that another program left without its zero.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "Clipboard.h"
#include "ScopedWin.h"

namespace {
TEST(Clipboard, TextCopiedIsTheTextPasted) {
  for (const std::wstring text : {L"C:\\作業\\プロジェクト.dpr", L"", L"a\r\nb"}) {
    CopyTextToClipboard(nullptr, text);
    std::wstring pasted = L"before";
    ASSERT_TRUE(ClipboardText(nullptr, pasted));
    EXPECT_EQ(pasted, text);
  }
}

// The block's bytes after the text are not zero: a block of 'X' cut down to the text's size
// keeps them where they were.
TEST(Clipboard, ABlockWithoutItsZeroEndsWithTheBlock) {
  const std::wstring text = L"D:\\a.wav";
  const size_t bytes = text.size() * sizeof(wchar_t);
  TScopedGlobal block(GlobalAlloc(GMEM_MOVEABLE, bytes + 8));
  ASSERT_TRUE(block);
  {
    const TGlobalLock lock(block.get());
    std::memset(lock.get(), 'X', bytes + 8);
    std::memcpy(lock.get(), text.data(), bytes);
  }
  HGLOBAL cut = GlobalReAlloc(block.get(), bytes, 0);
  ASSERT_EQ(cut, block.get());
  ASSERT_EQ(GlobalSize(cut), bytes);
  std::wstring read;
  ASSERT_TRUE(BlockText(cut, read));
  EXPECT_EQ(read, text);
  // Up to the first zero where there is one.
  {
    const TGlobalLock lock(cut);
    static_cast<wchar_t*>(lock.get())[3] = L'\0';
  }
  ASSERT_TRUE(BlockText(cut, read));
  EXPECT_EQ(read, L"D:\\");
}
} // namespace
