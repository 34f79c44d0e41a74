#include "FilePathEdit.h"

#include <algorithm>
#include <vector>

#include <windowsx.h>
#include <commctrl.h>
#include <shellapi.h>

#include "Clipboard.h"
#include "Dialogs.h"
#include "DroppedFiles.h"
#include "FileSystem.h"
#include "WindowMessages.h"
#include "PathParts.h"
#include "ScopedWin.h"

namespace {
const int GlyphSize = 16;
const int StdFileOpen = 7;                    // STD_FILEOPEN in the standard small images
const int StdImages = 15;                     // in IDB_STD_SMALL_COLOR
const int HistAddToFavorites = StdImages + 3; // HIST_ADDTOFAVORITES, after those 15
const wchar_t* const FolderCaption = L"フォルダを選択してください。";

int PointsToPixels(int points, int pixelsPerInch) { return -MulDiv(points, pixelsPerInch, 72); }

// Pictures of ours where the system has no standard toolbar images: an opened folder for a
// file to open, a closed one for a folder to choose.
void DrawFolder(HDC dc, bool open) {
  TScopedPen pen(CreatePen(PS_SOLID, 1, RGB(128, 96, 0)));
  TScopedBrush brush(CreateSolidBrush(RGB(255, 208, 64)));
  TSelectObject selPen(dc, pen.get()), selBrush(dc, brush.get());
  const POINT back[] = {{1, 3}, {6, 3}, {7, 5}, {14, 5}, {14, 13}, {1, 13}};
  Polygon(dc, back, 6);
  if (open) {
    const POINT front[] = {{1, 13}, {4, 8}, {15, 8}, {13, 13}};
    Polygon(dc, front, 4);
  }
}

std::wstring ExcludeTrailingPathDelimiter(std::wstring path) {
  if (!path.empty() && path.back() == L'\\') path.pop_back();
  return path;
}

// A path is one line: whatever comes in is taken up to its first line break.
std::wstring FirstLine(const wchar_t* text) {
  std::wstring line = text ? text : L"";
  line.resize(std::min(line.find_first_of(L"\r\n"), line.size()));
  return line;
}

TShiftState KeyboardShiftState() {
  TShiftState s = 0;
  if (GetKeyState(VK_SHIFT) < 0) s |= ssShift;
  if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
  if (GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
  return s;
}

// Puts the current directory back when the reference ends, if AutoInitDir still says so.
class TCurrentDirRestore {
public:
  explicit TCurrentDirRestore(const bool& enabled) : enabled_(enabled) {
    if (enabled_) saved_ = GetCurrentDir();
  }
  ~TCurrentDirRestore() {
    if (enabled_ && !saved_.empty()) SetCurrentDir(saved_);
  }
  TCurrentDirRestore(const TCurrentDirRestore&) = delete;
  TCurrentDirRestore& operator=(const TCurrentDirRestore&) = delete;

private:
  const bool& enabled_;
  std::wstring saved_;
};
} // namespace

TFilePathEdit::TFilePathEdit(TControl* parent) : TCustomMemo(parent) {
  MakeButton();
  SetMaxLength(MAX_PATH);
  SetReferType(rtDot);
  CreateWnd();
}

TFilePathEdit::~TFilePathEdit() {
  DestroyWnd();
  button_.reset();
}

void TFilePathEdit::MakeButton() {
  const int width = SystemMetricAt(SM_CXVSCROLL, PixelsPerInch());
  PlaceNextChild(ClientWidth() - width, 0, width, ClientHeight());
  button_ = std::make_unique<TSpeedButton>(this);
  button_->Cursor = TCursor::crArrow;
  // The glyphs are drawn on white, and the standard pictures reach the bottom-left corner.
  button_->TransparentColor = clWhite;
  button_->Align = TAlign::alRight;
  button_->OnClick = [this](TObject* sender) { ReferTo(sender); };
  Realign();
}

bool TFilePathEdit::DrawStandardPicture(HDC dc, int picture) {
  // 32 bits keep the standard images' alpha; in a 24-bit list their transparent corners
  // come out black.
  TScopedImageList standard(ImageList_Create(GlyphSize, GlyphSize, ILC_COLOR32 | ILC_MASK, 20, 0));
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES};
  InitCommonControlsEx(&icc);
  // Message-only: a top-level toolbar takes Wine three times as long to make and destroy. Its
  // parent answers the toolbar's question which notifications to send (Unicode), which the
  // message-only root cannot.
  TScopedWindow parent(CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                       GetModuleHandleW(nullptr), nullptr));
  if (!parent) return false;
  TScopedWindow toolbar(CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr, WS_CHILD, 0, 0, 0, 0, parent.get(), nullptr,
                                        GetModuleHandleW(nullptr), nullptr));
  if (!toolbar) return false;
  SendMessageW(toolbar.get(), TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageW(toolbar.get(), TB_SETIMAGELIST, 0, LPARAM(standard.get()));
  // The history images follow the 15 standard ones, and are added only when wanted.
  TBADDBITMAP std{HINST_COMMCTRL, IDB_STD_SMALL_COLOR};
  SendMessageW(toolbar.get(), TB_ADDBITMAP, 0, LPARAM(&std));
  if (picture >= StdImages && ImageList_GetImageCount(standard.get()) == StdImages) {
    TBADDBITMAP hist{HINST_COMMCTRL, IDB_HIST_SMALL_COLOR};
    SendMessageW(toolbar.get(), TB_ADDBITMAP, 0, LPARAM(&hist));
  }
  SendMessageW(toolbar.get(), TB_SETIMAGELIST, 0, 0);
  if (ImageList_GetImageCount(standard.get()) <= picture) return false;
  ImageList_Draw(standard.get(), picture, dc, 0, 0, ILD_NORMAL);
  return true;
}

int TFilePathEdit::GlyphIndex(int picture) {
  int& index = glyphIndex_[size_t(picture)];
  if (index >= 0) return index;
  TBitmap scratch(GlyphSize, GlyphSize);
  TCanvas& canvas = scratch.Canvas();
  const TColor transparent = canvas.BrushColor;
  switch (picture) {
  case 0:
  case 1: {
    canvas.Font.Height = PointsToPixels(picture == 0 ? 9 : 7, PixelsPerInch());
    RECT r{0, 1, GlyphSize, GlyphSize};
    canvas.DrawText(picture == 0 ? L"…" : L"▼", r, DT_CENTER | DT_VCENTER);
    break;
  }
  default:
    if (!DrawStandardPicture(canvas.Handle(), picture == 2 ? StdFileOpen : HistAddToFavorites))
      DrawFolder(canvas.Handle(), picture == 2);
  }
  index = glyphs_.AddMasked(scratch, transparent);
  return index;
}

void TFilePathEdit::DrawGlyph() {
  if (!button_) return;
  // Pictures: 0 "…", 1 "▼", 2 a file to open, 3 a folder.
  static const int Pictures[] = {0, 1, 2, 3, 3};
  const int index = GlyphIndex(referType_ <= rtSelectDirectory ? Pictures[referType_] : 0);
  TBitmap& glyph = button_->Glyph;
  glyph.SetSize(GlyphSize, GlyphSize);
  const RECT all{0, 0, GlyphSize, GlyphSize};
  glyph.Canvas().FillRect(all);
  glyphs_.Draw(glyph.Canvas().Handle(), 0, 0, index, Enabled());
  button_->GlyphChanged();
}

// The button is as wide as a scroll bar at the new density, and the marks drawn in text ("…",
// "▼") are drawn again at it; the system's pictures keep their size.
void TFilePathEdit::DensityChanged() {
  if (!button_) return;
  const int width = SystemMetricAt(SM_CXVSCROLL, PixelsPerInch());
  button_->SetBounds(ClientWidth() - width, 0, width, ClientHeight());
  if (glyphIndex_[0] >= 0 || glyphIndex_[1] >= 0) {
    ImageList_RemoveAll(glyphs_.Handle());
    glyphIndex_.fill(-1);
  }
  DrawGlyph();
  Realign();
  UpdateEditRect();
}

void TFilePathEdit::SetFaultColor(TColor color) {
  faultColor_ = color;
  Invalidate();
}

void TFilePathEdit::SetCustomDraw(bool on) {
  customDraw_ = on;
  Invalidate();
}

void TFilePathEdit::SetReferType(TReferType type) {
  referType_ = type;
  DrawGlyph();
}

void TFilePathEdit::SetFileDragable(bool on) {
  // The shell library loads at the first call, which costs start-up time for nothing.
  if (on == fileDragable_) return;
  fileDragable_ = on;
  DragAcceptFiles(Handle(), on);
}

int TFilePathEdit::ButtonWidth() const {
  if (!button_) return 0;
  const RECT r = button_->BoundsRect();
  return r.right - r.left;
}

void TFilePathEdit::UpdateEditRect() {
  RECT r;
  GetClientRect(Handle(), &r);
  r.right -= ButtonWidth();
  SendMessageW(Handle(), EM_SETRECTNP, 0, LPARAM(&r));
}

void TFilePathEdit::CreateWnd() {
  UpdateEditRect();
  if (fileDragable_) DragAcceptFiles(Handle(), TRUE);
  pathCheck_ = std::make_unique<TFileChecker>(Handle(), CM_PATHCHECKED, [](const std::wstring& path) {
    return FileExists(path) || DirectoryExists(path);
  });
}

void TFilePathEdit::DestroyWnd() {
  pathCheck_.reset();
}

void TFilePathEdit::RecreateWnd() {
  const std::wstring text = Text();
  const bool modified = Modified(), focused = Focused();
  const RECT bounds = BoundsRect();
  const DWORD style = DWORD(GetWindowLongW(Handle(), GWL_STYLE));
  // The registration for dropped files is CreateWnd's to make again, not the old window's.
  const DWORD exStyle = DWORD(GetWindowLongW(Handle(), GWL_EXSTYLE)) & ~DWORD(WS_EX_ACCEPTFILES);
  HFONT font = HFONT(SendMessageW(Handle(), WM_GETFONT, 0, 0));
  DestroyWnd();
  button_.reset();
  DestroyHandle();
  CreateHandle(L"EDIT", style, exStyle, text);
  SendMessageW(Handle(), WM_SETFONT, WPARAM(font), FALSE);
  MoveWindow(Handle(), bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, TRUE);
  SetMaxLength(MAX_PATH);
  SetModified(modified);
  MakeButton();
  button_->SetEnabled(Enabled());
  DrawGlyph();
  CreateWnd();
  if (focused) SetFocus();
}

void TFilePathEdit::PaintPath() {
  RECT r;
  GetClientRect(Handle(), &r);
  r.right -= ButtonWidth();
  const std::wstring text = Text();
  // Until the answer comes the path is painted as existing; a paint never waits for the disk.
  const TFileState state = pathCheck_->State(text);
  if (state == fsUnknown) pathCheck_->Check(text);
  const TWindowDC dc(Handle());
  TCanvas canvas(dc.get());
  if (HFONT font = HFONT(SendMessageW(Handle(), WM_GETFONT, 0, 0))) canvas.Font.AssignHandle(font);
  canvas.BrushColor = state == fsMissing ? faultColor_ : clWindow;
  canvas.FillRect(r);
  canvas.Font.Color = Enabled() ? clWindowText : clGrayText;
  // A path is data, not a caption: an ampersand shows as typed.
  canvas.DrawText(text, r, DT_PATH_ELLIPSIS | DT_NOPREFIX);
}

void TFilePathEdit::Choose(const std::wstring& path) {
  SetText(path);
  SetModified(true);
}

void TFilePathEdit::ReferTo(TObject*) {
  if (OnReferTo) {
    bool inherit = true;
    OnReferTo(this, inherit);
    if (!inherit) return;
  }
  TCurrentDirRestore restore(AutoInitDir);
  if (AutoInitDir) {
    const std::wstring text = Text();
    InitDir = FileExists(text) ? ExtractFolder(text) : DirectoryExists(text) ? text : std::wstring();
  }
  switch (referType_) {
  case rtDot:
    break;
  case rtDropDown:
    if (PopupMenu) {
      POINT p;
      GetCursorPos(&p);
      PopupMenu->Popup(p.x, p.y);
    }
    break;
  case rtShowOpen: {
    TOpenDialog dialog;
    dialog.DefaultExt = DefaultExt;
    dialog.Filter = Filter;
    dialog.InitialDir = InitDir;
    // A folder given as the file name would open the dialog in the folder above it.
    dialog.FileName = DirectoryExists(Text()) ? std::wstring() : Text();
    if (dialog.Execute()) Choose(dialog.FileName);
    break;
  }
  case rtShowDirectory: {
    std::wstring dir = InitDir;
    if (SelectDirectory(FolderCaption, L"", dir)) Choose(ExcludeTrailingPathDelimiter(dir));
    break;
  }
  case rtSelectDirectory: {
    std::wstring dir = InitDir;
    if (SelectDirectory(dir, sdAllowCreate | sdPerformCreate | sdPrompt, 0)) Choose(ExcludeTrailingPathDelimiter(dir));
    break;
  }
  }
}

void TFilePathEdit::KeyDown(WORD& key, TShiftState shift) {
  // F4 and Alt+Down open the reference dialog as a combo box opens its list, so that the
  // keyboard reaches it.
  if ((key == VK_RETURN && shift == 0) || (key == VK_F4 && shift == 0) || (key == VK_DOWN && shift == ssAlt)) {
    button_->Click();
    key = 0;
    return;
  }
  if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TFilePathEdit::Notify(WORD code) {
  if (code != EN_CHANGE) return;
  // Typed text is tested when the focus leaves; a text set while the path shows at once.
  if (!Focused() && pathCheck_) pathCheck_->Check(Text());
  if (OnChange) OnChange(this);
}

LRESULT TFilePathEdit::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
  case CM_PATHCHECKED:
    if (pathCheck_ && !pathCheck_->Receive().empty()) Invalidate();
    return 0;
  case WM_PAINT: {
    const LRESULT result = TCustomMemo::WndProc(msg, wp, lp);
    if (pathCheck_ && !Focused() && customDraw_) PaintPath();
    return result;
  }
  case WM_SIZE:
  case WM_SETFONT: {
    const LRESULT result = TCustomMemo::WndProc(msg, wp, lp);
    UpdateEditRect();
    return result;
  }
  case WM_KEYDOWN:
  case WM_SYSKEYDOWN: {
    WORD key = WORD(wp);
    KeyDown(key, KeyboardShiftState());
    if (key == 0) return 0;
    break;
  }
  case WM_CHAR:
    // One line: Enter (Ctrl+Enter sends a line feed) and Tab are never text.
    if (wp == L'\r' || wp == L'\n' || wp == L'\t') return 0;
    break;
  case WM_PASTE: {
    // Programs copy a path with its line ending, and the memo part, scrolling no further
    // down, would refuse the second line and with it the whole insertion.
    if (std::wstring text; ClipboardText(Handle(), text))
      SendMessageW(Handle(), EM_REPLACESEL, TRUE, LPARAM(text.c_str()));
    return 0;
  }
  case WM_SETTEXT:
  case EM_REPLACESEL: {
    const std::wstring line = FirstLine(reinterpret_cast<const wchar_t*>(lp));
    return TCustomMemo::WndProc(msg, wp, LPARAM(line.c_str()));
  }
  case WM_SETFOCUS: {
    const LRESULT result = TCustomMemo::WndProc(msg, wp, lp);
    if (AutoSelect) SendMessageW(Handle(), EM_SETSEL, 0, -1);
    Invalidate();
    if (OnEnter) OnEnter(this);
    return result;
  }
  case WM_KILLFOCUS: {
    const LRESULT result = TCustomMemo::WndProc(msg, wp, lp);
    if (pathCheck_) pathCheck_->Check(Text());
    Invalidate();
    if (OnExit) OnExit(this);
    return result;
  }
  case WM_ENABLE: {
    const LRESULT result = TCustomMemo::WndProc(msg, wp, lp);
    DrawGlyph();
    if (button_) button_->SetEnabled(Enabled());
    return result;
  }
  case WM_DROPFILES: {
    const TScopedDrop drop{HDROP(wp)};
    const std::vector<std::wstring> files = DroppedFiles(drop.get());
    if (files.empty()) return 0;
    // Setting the text clears the edit's flag; a drop leaves it as it was.
    const bool modified = Modified();
    SetText(files.front());
    SetModified(modified);
    return 0;
  }
  case WM_CONTEXTMENU:
    if (PopupMenu) {
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      if (p.x == -1 && p.y == -1) { // from the keyboard: at the control
        p = {0, 0};
        ClientToScreen(Handle(), &p);
      }
      PopupMenu->Popup(p.x, p.y);
      return 0;
    }
    break;
  }
  return TCustomMemo::WndProc(msg, wp, lp);
}
