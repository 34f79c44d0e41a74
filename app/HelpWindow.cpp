#include "HelpWindow.h"

#include <memory>

#include "Application.h"
#include "Layout.h"
#include "PathParts.h"
#include "SettingsFile.h"
#include "Version.h"

namespace {
using H = TQuorvaneHelp;
using Row = TLayoutRow<H>;
constexpr TAnchors RB = akRight | akBottom, All = akLeft | akTop | akRight | akBottom;

// Read-only and scrolled down; the text keeps its own line breaks, and a line longer than the
// window (a deep settings path) wraps rather than hiding behind a sideways scroll bar.
TControl* MakeBody(H& form, TControl* parent, const Row&) {
  form.Body = parent->Add<TCustomMemo>(DWORD(ES_READONLY | WS_VSCROLL));
  return form.Body;
}

// clang-format off
const Row Layout[] = {
    {MakeBody, L"Body", nullptr, 8, 8, 544, 384, All, 0, nullptr, {}},
    {Ctl<&H::CloseButton>, L"CloseButton", nullptr, 477, 400, 75, 25, RB, 1, L"閉じる(&C)",
     {.Default = true, .Cancel = true}, &H::CloseButtonClick},
};
// clang-format on

// The captions as the user sees them, the accelerator's "&" shown as the underlined letter.
const wchar_t* const HelpLines[] = {
    L"Delphi IDE のバージョン、開くプロジェクト、起動オプションを選んで IDE を",
    L"起動します。IDE のメインウィンドウが表示されると、Quorvane は閉じます。",
    L"",
    L"■ 画面の各部",
    L"「通常起動(B)」ページ",
    L"  現在進行中のプロジェクト(P) … 自分で登録したプロジェクトの一覧です。",
    L"      先頭の「通常起動」は、プロジェクトを開かずに IDE を起動します。",
    L"  追加(A) … プロジェクトファイルを選んで一覧の最後に加えます。",
    L"  削除(D) … 選んだプロジェクトを一覧から外します (ファイルは消しません)。",
    L"  ▲ / ▼ … 選んだプロジェクトを一つ上 / 下へ動かします。",
    L"「最近開いたプロジェクト(H)」ページ",
    L"  一覧 … 選んだバージョンの IDE が覚えている、最近閉じたプロジェクトです。",
    L"  りれきをすべてクリア(C) … その IDE の履歴をすべて消します。",
    L"  現在進行中に追加(A) … 選んだ項目を現在進行中の一覧に加えます。",
    L"「その他の起動オプション(O)」ページ",
    L"  -NP / -HM / -HV … IDE の起動スイッチです。新規プロジェクトを作成しない、",
    L"      ヒープモニタを表示、ヒープベリファイ。",
    L"  スプラッシュスクリーン(S) … IDE の起動中に表示する画像を選びます。",
    L"  起動時サウンド(T) … IDE の起動中に鳴らす WAV ファイルです。",
    L"  Binフォルダを開く(B) … 選んだ IDE のプログラムのフォルダを開きます。",
    L"下の段",
    L"  使用するIDE(I) … 起動する IDE のバージョンです。",
    L"  起動(E) … 選んだプロジェクトと起動オプションで IDE を起動します。",
    L"  起動中止 … IDE を起動せずに Quorvane を閉じます。",
    L"  ヘルプ(H) … このヘルプを表示します。",
    L"",
    L"■ IDE のバージョン",
    L"  使用するIDE(I) には、まず Delphi 1～7 のバージョンが、レジストリの",
    L"  HKEY_CURRENT_USER\\Software\\Borland\\Delphi にあるキーの名前のまま並びます。",
    L"  続いて、その後の IDE (bds.exe、Delphi 2005 以降) のバージョンが古い順に並びます。",
    L"  Software\\Borland\\BDS、Software\\CodeGear\\BDS、Software\\Embarcadero\\BDS の",
    L"  下のキーで、製品名とキーの番号で表します (例: Delphi 2007 (5.0)、",
    L"  Delphi XE (8.0)、Delphi 12 (23.0))。番号はインストールフォルダの名前でもあります。",
    L"  知らない番号は BDS 38.0 (Embarcadero) のように表します。設定ファイルと",
    L"  コマンドラインでは、この表示のままの名前を使います。",
    L"  プロファイル (IDE の -r スイッチ) のバージョンは並びません。",
    L"",
    L"■ キー操作",
    L"  Enter … 起動(E) を押します。",
    L"  Esc … 起動中止を押します (このヘルプでは、ヘルプを閉じます)。IDE の起動を待つ間は、",
    L"      待つのをやめて Quorvane を閉じます。IDE はそのまま起動を続けます。",
    L"  Alt+英字 … かっこ内の英字の項目へ移るか、そのボタンを押します。",
    L"      Alt+H はページ「最近開いたプロジェクト」を開きます。",
    L"  F1 … このヘルプを表示します。",
    L"  Delete … 現在進行中の一覧で、選んだプロジェクトを削除します。",
    L"  Ctrl+↑ / Ctrl+↓ … 現在進行中の一覧で、選んだプロジェクトを動かします。",
    L"  F4 / Alt+↓ … 起動時サウンドの欄で、ファイルを選ぶダイアログを開きます。",
    L"  ダブルクリック … 一覧の項目で IDE を起動します。",
    L"  Tab / Shift+Tab … 次 / 前の項目へ移ります。Ctrl+Tab … ページを切り替えます。",
    L"",
    L"■ マウスと一覧",
    L"  右クリック / Shift+F10 / アプリケーションキー … どちらの一覧でもメニューを開きます",
    L"      (起動、フォルダを開く、パスをコピー、削除、見つからないプロジェクトを削除、",
    L"      現在進行中に追加)。",
    L"  英字の入力 … どちらの一覧でも、プロジェクトのファイル名の先頭がそれに合う項目を",
    L"      選びます。",
    L"  ドロップ … エクスプローラーからファイルを現在進行中の一覧にドロップすると、",
    L"      最後に加わります。",
    L"  灰色の項目 … ファイルが見つからないプロジェクトです。",
    L"  ツールチップ … 途中を省いて表示したフォルダを、マウスを置くと全部表示します。",
    L"",
    L"■ ウィンドウは一つ",
    L"  同じ設定ファイルを使う Quorvane のウィンドウは一つだけです。もう一度起動すると、",
    L"  開いているウィンドウが前に出て (バージョンを指定したときはそれを選んで)、",
    L"  後の起動は終わります。開いているウィンドウが IDE を起動している間は、後の起動は",
    L"  小さなウィンドウでそれを待っていることを示し (「待つのをやめる」で何も変えずに",
    L"  終わります)、終わってから自分のウィンドウを開きます。",
    L"",
    L"■ プロジェクトごとのバージョンと直接起動",
    L"  現在進行中のプロジェクトは、最後に起動したときのバージョンを覚えています。",
    L"      一覧でそのプロジェクトを選ぶと、そのバージョンが選ばれます。",
    L"  Quorvane.exe [バージョン] プロジェクト … ウィンドウを出さずに、そのプロジェクトで",
    L"      IDE をすぐ起動します (ショートカット、エクスプローラーの「プログラムから開く」、",
    L"      タスクバーのジャンプリスト「作業中のプロジェクト」から)。起動できないときは",
    L"      ウィンドウが開き、理由を表示します。IDE のメインウィンドウがなかなか出ない",
    L"      ときは、待っているウィンドウが開き、Esc か「起動中止」で待つのをやめられます。",
    L"",
    L"■ 設定の保存場所",
    L"  設定は、プログラムと同じフォルダの %INI% に保存されます。",
    L"  そのファイルに書き込めないとき (読み取り専用など) や、ファイルがなく作る",
    L"  こともできないとき (Program Files の下など) は、",
    L"  %APPDATA%\\Quorvane\\Quorvane.ini に保存されます (書き込めない %INI% が",
    L"  あれば、最初はその内容を引き継ぎます)。%APPDATA% 側にファイルができた後は、",
    L"  書き込める %INI% がプログラムと同じフォルダにないかぎり、そちらを使います。",
    L"  いま使っている設定ファイル: %SETTINGS%",
    L"",
    L"■ コマンドライン",
    L"  %EXE% [バージョン]",
    L"      そのバージョンを選んでウィンドウを開きます。例: %EXE% 7.0",
    L"  %EXE% [バージョン] プロジェクト",
    L"      ウィンドウを出さずに、そのプロジェクトで IDE を起動します。",
    L"      例: %EXE% 7.0 \"C:\\Work\\App.dpr\"",
    L"          %EXE% \"Delphi 12 (23.0)\" \"C:\\Work\\App.dproj\"",
    L"  引数が一つのときは、登録されているバージョンの名前ならバージョンです。そうでなければ、",
    L"  あるファイルの名前か、\\ / : を含むか、拡張子が .dpr .dproj .groupproj .bpg .dpk",
    L"  .bpk ならプロジェクト、どれでもなければ登録されていないバージョンの名前とみなし、",
    L"  前回のバージョンを選んでウィンドウを開きます。",
    L"",
    L"■ このプログラム",
    L"  Quorvane バージョン %VERSION%",
    L"  プログラムのフォルダ: %FOLDER%",
};

void ReplaceAll(std::wstring& text, const std::wstring& what, const std::wstring& with) {
  for (size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}
} // namespace

std::wstring BuiltInHelpText(const std::wstring& exePath, const std::wstring& settingsFile) {
  std::wstring text;
  for (const wchar_t* line : HelpLines) {
    if (!text.empty()) text += L"\r\n";
    text += line;
  }
  ReplaceAll(text, L"%INI%", ExtractFileName(ChangeFileExt(exePath, L".ini")));
  ReplaceAll(text, L"%EXE%", ExtractFileName(exePath));
  ReplaceAll(text, L"%VERSION%", QV_VERSION_TEXT_W);
  ReplaceAll(text, L"%FOLDER%", ExeDirOf(exePath));
  ReplaceAll(text, L"%SETTINGS%", settingsFile);
  return text;
}

TQuorvaneHelp::TQuorvaneHelp() {
  DesignCaption = L"Quorvane ヘルプ";
  DesignClientWidth = 560;
  DesignClientHeight = 433;
  BorderStyle = TBorderStyle::bsDialog;
  Position = TPosition::poScreenCenter;
  OnCreate = [this](TObject* s) { FormCreate(s); };
}

void TQuorvaneHelp::BuildControls() { BuildLayout(*this, Layout); }

void TQuorvaneHelp::FormCreate(TObject*) {
  Body->SetText(BuiltInHelpText(Application().ExeName(), SettingsFile()));
  // The reader scrolls with the arrow keys at once; Enter and Esc still close.
  ActiveControl = Body;
}

void TQuorvaneHelp::CloseButtonClick(TObject*) { Close(); }

void ShowBuiltInHelp() {
  TQuorvaneHelp* help = nullptr;
  ForEachThreadWindow([&](HWND w) {
    if (TForm* form = TForm::FromWindow(w); form && !help) help = dynamic_cast<TQuorvaneHelp*>(form);
  });
  if (!help) {
    auto made = std::make_unique<TQuorvaneHelp>();
    help = made.get();
    Application().Adopt(std::move(made));
    help->Create();
  }
  help->Show();
  SetActiveWindow(help->Handle());
}
