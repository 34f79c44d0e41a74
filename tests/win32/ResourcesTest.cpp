// The resources linked into the program, read back from this test's own module the way the
// program and the shell read them: the icon group, the bitmaps, the file filter, the version
// information and the manifest.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ResourceIds.h"

namespace {
const WORD Japanese = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
constexpr COLORREF Magenta = RGB(255, 0, 255);

// The raw bytes of a resource in the Japanese language, or empty when there is none.
std::pair<const BYTE*, DWORD> RawResource(LPCWSTR type, LPCWSTR name) {
  HRSRC found = FindResourceExW(nullptr, type, name, Japanese);
  if (!found) return {nullptr, 0};
  return {static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found))), SizeofResource(nullptr, found)};
}

// A 32-bit top-down DIB section filled with one colour, to draw on and read back.
class Surface {
public:
  Surface(int w, int h, COLORREF fill) : w_(w) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
    HBRUSH brush = CreateSolidBrush(fill);
    RECT all{0, 0, w, h};
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
  }
  ~Surface() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  HDC dc() const { return dc_; }
  COLORREF At(int x, int y) const {
    GdiFlush();
    const DWORD p = bits_[y * w_ + x];
    return RGB(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF);
  }

private:
  int w_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
  DWORD* bits_ = nullptr;
};

#pragma pack(push, 2)
struct GroupIconEntry {
  BYTE width, height, colours, reserved;
  WORD planes, bitCount;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

TEST(Icon, MainIconGroupIsJapaneseWithFourImagesThatDrawWithTransparentCorners) {
  auto [group, size] = RawResource(RT_GROUP_ICON, L"MAINICON");
  ASSERT_NE(group, nullptr) << "no icon group MAINICON in language 1041";
  const WORD count = reinterpret_cast<const WORD*>(group)[2];
  ASSERT_EQ(size, 6 + count * sizeof(GroupIconEntry));
  const auto* entries = reinterpret_cast<const GroupIconEntry*>(group + 6);

  std::set<std::pair<int, int>> formats;
  for (WORD i = 0; i < count; ++i) {
    const GroupIconEntry& e = entries[i];
    formats.insert({e.width, e.bitCount});
    SCOPED_TRACE(testing::Message() << e.width << " pixels, " << e.bitCount << " bits");
    auto [image, bytes] = RawResource(RT_ICON, MAKEINTRESOURCEW(e.id));
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(bytes, e.bytes);
    // The image itself must have the depth its directory entry promises.
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(image);
    EXPECT_EQ(header->biBitCount, e.bitCount);
    EXPECT_EQ(header->biWidth, e.width);
    EXPECT_EQ(header->biHeight, 2 * e.height);

    HICON icon = CreateIconFromResourceEx(const_cast<BYTE*>(image), bytes, TRUE, 0x00030000, e.width, e.height, 0);
    ASSERT_NE(icon, nullptr);
    Surface surface(e.width, e.height, Magenta);
    ASSERT_TRUE(DrawIconEx(surface.dc(), 0, 0, icon, e.width, e.height, 0, nullptr, DI_NORMAL));
    DestroyIcon(icon);
    // The panel leaves a transparent margin; the column stands in the middle.
    EXPECT_EQ(surface.At(0, 0), Magenta);
    EXPECT_EQ(surface.At(e.width - 1, e.height - 1), Magenta);
    EXPECT_NE(surface.At(e.width / 2, e.height / 2), Magenta);
  }
  const std::set<std::pair<int, int>> expected{{16, 4}, {16, 8}, {32, 4}, {32, 8}};
  EXPECT_EQ(formats, expected);
  EXPECT_EQ(count, 4);
}

struct BitmapCase {
  int id;
  LONG width, height;
};

TEST(Bitmaps, AreUncompressed24BitOfTheirSizeWithWholePaddedRows) {
  const BitmapCase cases[] = {
      {IDB_TITLEBANNER, 399, 89}, {IDB_PROJECTIMAGES, 32, 16}, {IDB_SPLASH1, 450, 300}, {IDB_SPLASH2, 450, 300}};
  for (const BitmapCase& c : cases) {
    SCOPED_TRACE(c.id);
    auto [data, size] = RawResource(RT_BITMAP, MAKEINTRESOURCEW(c.id));
    ASSERT_NE(data, nullptr);
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(data);
    EXPECT_EQ(header->biSize, sizeof(BITMAPINFOHEADER));
    EXPECT_EQ(header->biWidth, c.width);
    EXPECT_EQ(header->biHeight, c.height); // bottom-up, as every reader of bitmaps expects
    EXPECT_EQ(header->biBitCount, 24);
    EXPECT_EQ(header->biCompression, DWORD(BI_RGB));
    const DWORD stride = (c.width * 3 + 3) & ~3u;
    EXPECT_EQ(size, sizeof(BITMAPINFOHEADER) + stride * c.height);

    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(c.id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(bitmap, nullptr);
    DIBSECTION dib{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof(dib), &dib), int(sizeof(dib)));
    EXPECT_EQ(dib.dsBm.bmWidth, c.width);
    EXPECT_EQ(dib.dsBm.bmHeight, c.height);
    EXPECT_EQ(dib.dsBm.bmBitsPixel, 24);
    DeleteObject(bitmap);
  }
}

TEST(Bitmaps, ListImagesAreTwoMaskedImagesWhereMagentaNeverShows) {
  HIMAGELIST list = ImageList_LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_PROJECTIMAGES), 16, 0, Magenta,
                                         IMAGE_BITMAP, LR_CREATEDIBSECTION);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ImageList_GetImageCount(list), 2);
  const COLORREF window = RGB(255, 255, 255);
  // Per image: a point of the background around the picture and a point of the picture
  // (image 0: the column's shaft; image 1: the axe's handle).
  const struct { POINT clear, solid; } images[] = {{{15, 0}, {3, 6}}, {{0, 15}, {8, 14}}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    Surface surface(16, 16, window);
    ASSERT_TRUE(ImageList_Draw(list, i, surface.dc(), 0, 0, ILD_TRANSPARENT));
    EXPECT_EQ(surface.At(images[i].clear.x, images[i].clear.y), window);
    EXPECT_NE(surface.At(images[i].solid.x, images[i].solid.y), window);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) ASSERT_NE(surface.At(x, y), Magenta) << x << "," << y;
  }
  ImageList_Destroy(list);
}

// The same two images drawn for denser screens: square, masked, magenta nowhere, each picture
// on its own background at the corner the 16-pixel one leaves free.
TEST(Bitmaps, ListImagesForDenserScreensAreTwoSquareMaskedImagesEach) {
  const struct {
    int id, size;
  } drawn[] = {{IDB_PROJECTIMAGES20, 20}, {IDB_PROJECTIMAGES24, 24}, {IDB_PROJECTIMAGES32, 32}};
  for (const auto& d : drawn) {
    SCOPED_TRACE(d.size);
    auto [data, size] = RawResource(RT_BITMAP, MAKEINTRESOURCEW(d.id));
    ASSERT_NE(data, nullptr);
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(data);
    EXPECT_EQ(header->biWidth, 2 * d.size);
    EXPECT_EQ(header->biHeight, d.size);
    HIMAGELIST list = ImageList_LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(d.id), d.size, 0, Magenta,
                                           IMAGE_BITMAP, LR_CREATEDIBSECTION);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    const COLORREF window = RGB(255, 255, 255);
    const int n = d.size;
    // Image 0: clear at the top right, the column's shaft solid; image 1: clear at the bottom
    // left, the axe's handle solid.
    const struct { POINT clear, solid; } images[] = {{{n - 1, 0}, {n / 5, n * 3 / 8}}, {{0, n - 1}, {n / 2, n - 2}}};
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(i);
      Surface surface(n, n, window);
      ASSERT_TRUE(ImageList_Draw(list, i, surface.dc(), 0, 0, ILD_TRANSPARENT));
      EXPECT_EQ(surface.At(images[i].clear.x, images[i].clear.y), window);
      EXPECT_NE(surface.At(images[i].solid.x, images[i].solid.y), window);
      for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) ASSERT_NE(surface.At(x, y), Magenta) << x << "," << y;
    }
    ImageList_Destroy(list);
  }
}

TEST(Strings, ProjectFilterIsTheFivePairsJoinedByBars) {
  const wchar_t* text = nullptr;
  const int length = LoadStringW(GetModuleHandleW(nullptr), IDS_PROJECTFILTER, reinterpret_cast<LPWSTR>(&text), 0);
  ASSERT_GT(length, 0);
  EXPECT_EQ(std::wstring(text, length),
            L"登録できるプロジェクト(*.dpr,*.bpg,*.dpk)|*.dpr;*.bpg;*.dpk|Delphiプロジェクト(*.dpr)|*.dpr|"
            L"プロジェクトグループ(*.bpg)|*.bpg|パッケージ(*.bpk)|*.bpk|すべて(*)|*");
  EXPECT_NE(RawResource(RT_STRING, MAKEINTRESOURCEW(IDS_PROJECTFILTER / 16 + 1)).first, nullptr)
      << "string table not in language 1041";
}

class VersionInfo : public testing::Test {
protected:
  std::vector<BYTE> block;

  void SetUp() override {
    wchar_t path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
    const DWORD size = GetFileVersionInfoSizeW(path, nullptr);
    ASSERT_GT(size, 0u);
    block.resize(size);
    ASSERT_TRUE(GetFileVersionInfoW(path, 0, size, block.data()));
  }
  std::wstring Text(const std::wstring& name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring query = L"\\StringFileInfo\\041103A4\\" + name;
    if (!VerQueryValueW(block.data(), query.c_str(), &value, &length) || !value) return L"(missing)";
    return static_cast<const wchar_t*>(value);
  }
};

TEST_F(VersionInfo, IsJapaneseInCodePage932AndNamesTheLauncher) {
  EXPECT_NE(RawResource(RT_VERSION, MAKEINTRESOURCEW(1)).first, nullptr) << "no version resource in 1041";
  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length));
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(static_cast<const WORD*>(value)[0], 0x0411);
  EXPECT_EQ(static_cast<const WORD*>(value)[1], 932);

  EXPECT_EQ(Text(L"ProductName"), L"Quorvane");
  EXPECT_EQ(Text(L"FileDescription"), L"Delphi IDE ランチャー");
  EXPECT_EQ(Text(L"OriginalFilename"), L"Quorvane.exe");
  // The numbers are the project's version, as CMake states it.
  unsigned major = 0, minor = 0, patch = 0;
  ASSERT_EQ(sscanf(QV_PROJECT_VERSION, "%u.%u.%u", &major, &minor, &patch), 3);
  const std::string four = QV_PROJECT_VERSION ".0";
  EXPECT_EQ(Text(L"FileVersion"), std::wstring(four.begin(), four.end()));
  EXPECT_EQ(Text(L"ProductVersion"), std::wstring(four.begin(), four.end()));

  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", &value, &length));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed->dwFileVersionMS, major << 16 | minor);
  EXPECT_EQ(fixed->dwFileVersionLS, patch << 16);
  EXPECT_EQ(fixed->dwProductVersionMS, major << 16 | minor);
  EXPECT_EQ(fixed->dwProductVersionLS, patch << 16);
  EXPECT_EQ(fixed->dwFileType, DWORD(VFT_APP));
}

// What the loader made of the manifest before main, as the process itself sees it.
class Manifest : public testing::Test {
protected:
  static std::wstring Setting(const wchar_t* ns, const wchar_t* name) {
    wchar_t value[64];
    SIZE_T length = 0;
    if (!QueryActCtxSettingsW(0, nullptr, ns, name, value, 64, &length)) return L"(none)";
    return value;
  }
  // The supportedOS entries. Newer systems (and Wine) add MaxVersionTested to each element,
  // which the toolchain's header does not know, so the element size is taken from the answer.
  static std::set<std::wstring> SupportedSystems() {
    BYTE data[1024];
    SIZE_T size = 0;
    if (!QueryActCtxW(QUERY_ACTCTX_FLAG_NO_ADDREF, nullptr, nullptr, CompatibilityInformationInActivationContext, data,
                      sizeof(data), &size))
      return {};
    const DWORD count = *reinterpret_cast<const DWORD*>(data);
    size_t first = 4, stride = 20;
    if (count && size == 8 + 32 * count) first = 8, stride = 32;
    std::set<std::wstring> systems;
    for (DWORD i = 0; i < count; ++i) {
      const BYTE* element = data + first + i * stride;
      if (*reinterpret_cast<const DWORD*>(element + 16) != ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS) continue;
      wchar_t text[40];
      StringFromGUID2(*reinterpret_cast<const GUID*>(element), text, 40);
      systems.insert(text);
    }
    return systems;
  }
};

TEST_F(Manifest, LoadsCommonControls6FromTheSideBySideStore) {
  ASSERT_NE(FindResourceExW(nullptr, RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID, Japanese), nullptr);
  // Without the dependency the loader takes system32's comctl32 (version 5).
  wchar_t path[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(GetModuleHandleW(L"comctl32.dll"), path, MAX_PATH), 0u);
  std::wstring lower(path);
  CharLowerW(lower.data());
  EXPECT_NE(lower.find(L"_microsoft.windows.common-controls_6595b64144ccf1df_6."), std::wstring::npos)
      << "comctl32 loaded from " << testing::PrintToString(lower);
}

// Each window lays itself out at its monitor's density: version 2 of the awareness where the
// system has it, the first version before it, and "true/pm" for Windows 8.1. (Wine 8 reports
// the per-monitor awareness to every process whatever its manifest says, so what the loader
// read is the check.)
TEST_F(Manifest, AsksForPerMonitorDpiAwarenessAsInvokerOnWindows7To10) {
  EXPECT_EQ(Setting(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"), L"true/pm");
  EXPECT_EQ(Setting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"),
            L"PerMonitorV2, PerMonitor");

  ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION level{};
  ASSERT_TRUE(QueryActCtxW(QUERY_ACTCTX_FLAG_NO_ADDREF, nullptr, nullptr, RunlevelInformationInActivationContext,
                           &level, sizeof(level), nullptr));
  EXPECT_EQ(level.RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);

  const std::set<std::wstring> expected{
      L"{35138B9A-5D96-4FBD-8E2D-A2440225F93A}", // Windows 7
      L"{4A2F28E3-53B9-4441-BA9C-D69D4A4A6E38}", // Windows 8
      L"{1F676C76-80E1-4239-95BB-83D0F6D0DA78}", // Windows 8.1
      L"{8E0F7A12-BFB3-4FE8-B9A5-48FD50A15A9A}", // Windows 10
  };
  EXPECT_EQ(SupportedSystems(), expected);
}
} // namespace
