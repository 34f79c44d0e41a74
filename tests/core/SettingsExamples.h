#pragma once
// What the settings tests, the bench and the fuzz target share: the example file and state,
// the two handlers' use of the file (a fresh instance each, as the window makes one), and the
// files that hold bytes outside their encoding.
#include <ostream>
#include <string>
#include <vector>

#include "FormSettings.h"
#include "Utf8.h"

// "通常起動" in code page 932, as it stands in the file.
inline const std::string NormalBootCp932 = "\x92\xCA\x8F\xED\x8B\x4E\x93\xAE";

// The same in UTF-8.
inline const std::string NormalBootUtf8 = "\xE9\x80\x9A\xE5\xB8\xB8\xE8\xB5\xB7\xE5\x8B\x95";

// The example file a first close writes for ExampleSettings(), byte for byte.
inline std::string ExampleFileBytes() {
  return "[DelphiOption]\r\nNP=0\r\nHM=1\r\nHV=0\r\nSplash=0\r\n\r\n"
         "[BootOption]\r\nActiveItemIndex=1\r\nLastUseIDE=Delphi 7\r\n\r\n"
         "[Path]\r\nBootSnd=C:\\Sounds\\start.wav\r\n\r\n"
         "[Actives]\r\n" +
         NormalBootCp932 + "\r\nC:\\Work\\Sample\\Sample.dpr\r\n\r\n";
}

// The state of the example file a first close writes.
inline TFormSettings ExampleSettings() {
  TFormSettings s;
  s.ShowHeapMemory = true;
  s.ActiveItemIndex = 1;
  s.LastUseIDE = L"Delphi 7";
  s.BootSnd = L"C:\\Sounds\\start.wav";
  s.Actives = {L"通常起動", L"C:\\Work\\Sample\\Sample.dpr"};
  return s;
}

// The create handler's reading: a fresh instance, released without writing.
inline TFormSettings LoadLikeFormCreate(const std::wstring& exePath, TTextFileSystem& files,
                                        const std::wstring& startFrom = {}) {
  TMemIniFileEx ini(exePath, files, startFrom);
  TFormSettings s;
  s.Load(ini);
  return s;
}

// The destroy handler's writing: a fresh instance, which reads the file again, then the writes
// and the save.
inline void SaveLikeFormDestroy(const std::wstring& exePath, TTextFileSystem& files, const TFormSettings& s,
                                const std::wstring& startFrom = {}) {
  TMemIniFileEx ini(exePath, files, startFrom);
  s.Save(ini);
}

// A file that holds bytes no character of its encoding is made of, or that is UTF-8 without a
// byte-order mark. Piece stands in four places: a key of a section the program does not use,
// "LastUseIDE", "BootSnd" and an item of "Actives".
struct TByteCase {
  const char* Name;
  std::string Piece;
  std::wstring Text; // what Piece reads as
  bool Utf8;         // the file is UTF-8 ("通常起動" too), else code page 932
  friend void PrintTo(const TByteCase& c, std::ostream* os) { *os << c.Name; }
};

inline const std::vector<TByteCase>& ByteCases() {
  static const std::vector<TByteCase> cases{
      {"LoneLeadByteAtTheEnd", "C:\\a\x81", L"C:\\a\xDC81", false},
      {"LeadByteBeforeABlank", "C:\\a\x81 b", L"C:\\a\xDC81 b", false},
      {"PairOutsideTheTable", "C:\\\x85\x40.dpr", L"C:\\\xDC85@.dpr", false},
      {"LeadOfAnEmptyRowBeforeALeadByte", "C:\\\xEB\x81\x40", L"C:\\\xDCEB\x3000", false},
      {"LeadByteBeforeDel", "C:\\\x81\x7F", L"C:\\\xDC81\x7F", false},
      // Characters on Windows, no characters to glibc's iconv.
      {"WindowsOnlySingleBytes", "C:\\\x80\xA0\xFD\xFE\xFF", L"C:\\\x80\xF8F0\xF8F1\xF8F2\xF8F3", false},
      {"JapaneseThenALoneLeadByte", "C:\\\x95\x5C\x81", L"C:\\表\xDC81", false},
      {"UserDefinedCharacter", "C:\\\xF0\x40", L"C:\\\xE000", false},
      {"Utf8Japanese", "C:\\\xE4\xBD\x9C\xE6\xA5\xAD\\a.dpr", L"C:\\作業\\a.dpr", true},
      {"Utf8Korean", "C:\\\xEC\x9E\x91\xEC\x97\x85", L"C:\\작업", true},
      {"Utf8Latin", "C:\\Caf\xC3\xA9", L"C:\\Café", true},
      {"Utf8YenAndWaveDash", "C:\\\xC2\xA5\xE3\x80\x9C", L"C:\\¥〜", true},
      {"Utf8Emoji", "C:\\\xF0\x9F\x98\x80", L"C:\\\U0001F600", true},
  };
  return cases;
}

// The file of a case as a save leaves it for the case's state, with "HV" written as hv and
// extra lines after the case's item in "Actives".
inline std::string ByteCaseFile(const TByteCase& c, const char* hv = "0", const std::string& extra = "") {
  return "[Other]\r\nkey=" + c.Piece + "\r\n\r\n" + "[DelphiOption]\r\nNP=0\r\nHM=0\r\nHV=" + hv +
         "\r\nSplash=0\r\n\r\n" + "[BootOption]\r\nActiveItemIndex=1\r\nLastUseIDE=" + c.Piece + "\r\n\r\n" +
         "[Path]\r\nBootSnd=" + c.Piece + "\r\n\r\n" + "[Actives]\r\n" + (c.Utf8 ? NormalBootUtf8 : NormalBootCp932) +
         "\r\n" + c.Piece + "\r\n" + extra + "\r\n";
}

// An item that code page 932 cannot hold, and the file a save of a case's state with the item
// added leaves: a file in code page 932 turns UTF-8 as a whole, where its characters change
// their bytes while the bytes that are no character stay as they are; a UTF-8 file stays as it
// is.
inline const std::wstring KoreanItem = L"C:\\작업\\a.dpr";

inline std::string ByteCaseFileWithKoreanItem(const TByteCase& c) {
  const std::string korean = "C:\\\xEC\x9E\x91\xEC\x97\x85\\a.dpr\r\n";
  if (c.Utf8) return ByteCaseFile(c, "0", korean);
  TByteCase utf8 = c;
  utf8.Piece.clear();
  AppendUtf8(c.Text, utf8.Piece);
  utf8.Utf8 = true;
  return "\xEF\xBB\xBF" + ByteCaseFile(utf8, "0", korean);
}

// The state a case's file holds.
inline TFormSettings ByteCaseSettings(const TByteCase& c) {
  TFormSettings s;
  s.ActiveItemIndex = 1;
  s.LastUseIDE = c.Text;
  s.BootSnd = c.Text;
  s.Actives = {L"通常起動", c.Text};
  return s;
}
