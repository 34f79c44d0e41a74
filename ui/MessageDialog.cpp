#include "MessageDialog.h"

#include <algorithm>

#include "Application.h"
#include "ScopedWin.h"
#include "StdCtrls.h"

namespace {
// Design pixels at 96 per inch.
constexpr int Margin = 12, IconSize = 32, Gap = 12, ButtonWidth = 75, ButtonHeight = 25, ButtonGap = 6;

const wchar_t* CaptionOf(TMsgDlgType type) {
  switch (type) {
  case mtWarning:
    return L"警告";
  case mtError:
    return L"エラー";
  case mtInformation:
    return L"情報";
  case mtConfirmation:
    return L"確認";
  default:
    return nullptr;
  }
}

const wchar_t* IconOf(TMsgDlgType type) {
  switch (type) {
  case mtWarning:
    return IDI_WARNING;
  case mtError:
    return IDI_ERROR;
  case mtInformation:
    return IDI_INFORMATION;
  case mtConfirmation:
    return IDI_QUESTION;
  default:
    return nullptr;
  }
}

// The buttons a message dialog can have, in the order they stand: the flag that asks for
// one, the name of its control, its caption and the modal result it gives.
struct TDialogButton {
  TMsgDlgBtn Button;
  const wchar_t* Name;
  const wchar_t* Caption;
  int Result;
};
const TDialogButton DialogButtons[] = {{mbYes, L"Yes", L"はい(&Y)", mrYes},
                                       {mbNo, L"No", L"いいえ(&N)", mrNo},
                                       {mbOK, L"OK", L"OK", mrOk},
                                       {mbCancel, L"Cancel", L"キャンセル", mrCancel}};

// The system's icon in a static control.
class TIconImage : public TControl {
public:
  TIconImage(TControl* parent, const wchar_t* icon) : TControl(parent) {
    CreateHandle(L"STATIC", WS_VISIBLE | SS_ICON, 0);
    SendMessageW(Handle(), STM_SETICON, WPARAM(LoadIconW(nullptr, icon)), 0);
  }
};
} // namespace

TMessageForm::TMessageForm(const std::wstring& message, TMsgDlgType type, TMsgDlgButtons buttons)
    : message_(message), type_(type), buttons_(buttons) {
  const wchar_t* caption = CaptionOf(type);
  DesignCaption = caption ? caption : Application().Title;
  BorderStyle = TBorderStyle::bsDialog;
  Position = TPosition::poScreenCenter;
  // Measure the message with the design font, so that the layout scales like any other.
  TFont font;
  font.Height = -12;
  {
    const TWindowDC screen(nullptr);
    const TSelectObject sel(screen.get(), font.Handle());
    RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN) / 2 * 96 / ScreenPixelsPerInch(), 0};
    DrawTextW(screen.get(), message.c_str(), int(message.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    textWidth_ = r.right;
    textHeight_ = r.bottom;
  }
  int count = 0;
  for (const auto& b : DialogButtons)
    if (buttons & b.Button) ++count;
  const int iconWidth = IconOf(type) ? IconSize + Gap : 0;
  const int buttonsWidth = count * ButtonWidth + (count - 1) * ButtonGap;
  DesignClientWidth = std::max(iconWidth + textWidth_, buttonsWidth) + 2 * Margin;
  DesignClientHeight = Margin + std::max(textHeight_, IconOf(type) ? IconSize : 0) + Gap + ButtonHeight + Margin;
}

void TMessageForm::BuildControls() {
  int left = Margin;
  if (const wchar_t* icon = IconOf(type_)) {
    auto* image = Add<TIconImage>(icon);
    image->Name = L"Image";
    image->SetDesignBounds(Margin, Margin, IconSize, IconSize);
    left += IconSize + Gap;
  }
  auto* text = Add<TLabel>(message_);
  text->SetWordWrap(true);
  text->Name = L"Message";
  SetWindowLongW(text->Handle(), GWL_STYLE, GetWindowLongW(text->Handle(), GWL_STYLE) | SS_NOPREFIX);
  text->SetDesignBounds(left, Margin, textWidth_, textHeight_);

  int count = 0;
  for (const auto& b : DialogButtons)
    if (buttons_ & b.Button) ++count;
  const int top = DesignClientHeight - Margin - ButtonHeight;
  int x = (DesignClientWidth - (count * ButtonWidth + (count - 1) * ButtonGap)) / 2;
  TButton* first = nullptr;
  int order = 0;
  for (const auto& row : DialogButtons) {
    if (!(buttons_ & row.Button)) continue;
    auto* b = Add<TButton>(row.Caption);
    b->Name = row.Name;
    b->ModalResult = row.Result;
    b->TabOrder = order++;
    b->SetDesignBounds(x, top, ButtonWidth, ButtonHeight);
    x += ButtonWidth + ButtonGap;
    if (!first) first = b;
    if (row.Button == mbNo || row.Button == mbCancel) b->Cancel = true;
  }
  if (first) {
    first->Default = true;
    first->ShowAsDefault(true);
    ActiveControl = first;
  }
}

std::unique_ptr<TMessageForm> CreateMessageDialog(const std::wstring& message, TMsgDlgType type,
                                                  TMsgDlgButtons buttons) {
  auto dialog = std::make_unique<TMessageForm>(message, type, buttons);
  dialog->Create();
  return dialog;
}

int ShowMessageDialog(std::unique_ptr<TMessageForm> dialog, TDialogEnd end) {
  class TEnd {
  public:
    TEnd(TMessageForm& form, TDialogEnd end) : form_(form), end_(end) {}
    ~TEnd() {
      if (end_ == TDialogEnd::deReleased)
        form_.Release();
      else
        Application().Destroy(&form_);
    }
    TEnd(const TEnd&) = delete;
    TEnd& operator=(const TEnd&) = delete;

  private:
    TMessageForm& form_;
    TDialogEnd end_;
  };
  TMessageForm& form = *dialog;
  Application().Adopt(std::move(dialog));
  const TEnd ends(form, end);
  return form.ShowModal();
}

int MessageDlg(const std::wstring& message, TMsgDlgType type, TMsgDlgButtons buttons, int /*helpContext*/) {
  return ShowMessageDialog(CreateMessageDialog(message, type, buttons), TDialogEnd::deAtOnce);
}
