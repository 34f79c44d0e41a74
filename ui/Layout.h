#pragma once
// A window's layout as data: one row per control, in creation order, the way a layout is
// written down for a reader. BuildLayout creates, places and wires every row, and stores
// each control in the form's field of the same name.
#include <string>
#include <type_traits>
#include <vector>

#include "ComCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

struct TSettings {
  int Tag = 0;
  bool Disabled = false;
  bool Default = false; // Enter presses it
  bool Cancel = false;  // Esc presses it
  TAlign Align = TAlign::alNone;
  int ItemHeight = 16;
  const wchar_t* FocusControl = nullptr;
  const wchar_t* Items = nullptr; // items separated by "\n"
  int ItemIndex = -1;
  TBevelCut BevelOuter = TBevelCut::bvRaised;
  int BevelWidth = 1;
  bool Stretch = false;
  bool AutoSize = false;
  int Bitmap = 0; // resource id of the picture
  int ImageIndex = -1;
};

template <class F> struct TLayoutRow {
  TControl* (*Make)(F& form, TControl* parent, const TLayoutRow& row);
  const wchar_t* Name;
  const wchar_t* Parent; // nullptr: the form itself
  int Left, Top, Width, Height;
  TAnchors Anchors;
  int TabOrder; // -1: none
  const wchar_t* Caption;
  TSettings Settings;
  void (F::*OnClick)(TObject* sender) = nullptr;
  void (F::*OnDrawItem)(TListBox* control, int index, const RECT& rect, UINT state) = nullptr;
};

std::vector<std::wstring> SplitItems(const wchar_t* items);

// How each control class is made from its row.
template <class C> struct TMakeControl;
template <> struct TMakeControl<TLabel> {
  static TLabel* Make(TControl* p, const wchar_t* caption, const TSettings&) { return p->Add<TLabel>(caption); }
};
template <> struct TMakeControl<TButton> {
  static TButton* Make(TControl* p, const wchar_t* caption, const TSettings& s) {
    auto* b = p->Add<TButton>(caption);
    b->Default = s.Default;
    b->Cancel = s.Cancel;
    if (s.Default) b->ShowAsDefault(true);
    return b;
  }
};
template <> struct TMakeControl<TCheckBox> {
  static TCheckBox* Make(TControl* p, const wchar_t* caption, const TSettings&) { return p->Add<TCheckBox>(caption); }
};
template <> struct TMakeControl<TListBox> {
  static TListBox* Make(TControl* p, const wchar_t*, const TSettings& s) {
    auto* l = p->Add<TListBox>(s.ItemHeight);
    for (const auto& item : SplitItems(s.Items)) l->Add(item);
    return l;
  }
};
template <> struct TMakeControl<TPanel> {
  static TPanel* Make(TControl* p, const wchar_t*, const TSettings& s) {
    auto* panel = p->Add<TPanel>();
    panel->BevelOuter = s.BevelOuter;
    panel->BevelWidth = s.BevelWidth;
    return panel;
  }
};
template <> struct TMakeControl<TImage> {
  static TImage* Make(TControl* p, const wchar_t*, const TSettings& s) {
    auto* image = p->Add<TImage>();
    image->Stretch = s.Stretch;
    image->AutoSize = s.AutoSize;
    if (s.Bitmap) image->Picture.LoadFromResource(GetModuleHandleW(nullptr), s.Bitmap);
    return image;
  }
};
template <> struct TMakeControl<TPageControl> {
  static TPageControl* Make(TControl* p, const wchar_t*, const TSettings&) { return p->Add<TPageControl>(); }
};
template <> struct TMakeControl<TTabSheet> {
  static TTabSheet* Make(TControl* p, const wchar_t* caption, const TSettings& s) {
    return static_cast<TPageControl*>(p)->AddPage(caption, s.ImageIndex);
  }
};
template <> struct TMakeControl<TRadioGroup> {
  static TRadioGroup* Make(TControl* p, const wchar_t* caption, const TSettings&) {
    return p->Add<TRadioGroup>(caption);
  }
};
template <> struct TMakeControl<TComboBox> {
  static TComboBox* Make(TControl* p, const wchar_t*, const TSettings&) { return p->Add<TComboBox>(20); }
};

template <> struct TMakeControl<TCustomMemo> {
  static TCustomMemo* Make(TControl* p, const wchar_t*, const TSettings&) { return p->Add<TCustomMemo>(); }
};

template <class T> struct TMemberClass;
template <class F, class C> struct TMemberClass<C * F::*> {
  using Form = F;
  using Control = C;
};

// The Make function of a row: creates the class of the form's field and stores it there.
template <auto Field>
TControl* Ctl(typename TMemberClass<decltype(Field)>::Form& form, TControl* parent,
              const TLayoutRow<typename TMemberClass<decltype(Field)>::Form>& row) {
  using C = typename TMemberClass<decltype(Field)>::Control;
  C* control = TMakeControl<C>::Make(parent, row.Caption ? row.Caption : L"", row.Settings);
  form.*Field = control;
  return control;
}

// Applies the rows in order; a row's parent is a row above it or the form.
template <class F, size_t N> void BuildLayout(F& form, const TLayoutRow<F> (&rows)[N]) {
  std::vector<std::pair<const wchar_t*, TControl*>> built;
  form.HoldStacking();
  auto find = [&](const wchar_t* name) -> TControl* {
    if (!name) return &form;
    for (auto& [n, c] : built)
      if (std::wstring(n) == name) return c;
    return nullptr;
  };
  for (const auto& row : rows) {
    TControl* parent = find(row.Parent);
    parent->PlaceNextChildByDesign(row.Left, row.Top, row.Width, row.Height);
    TControl* c = row.Make(form, parent, row);
    c->Name = row.Name;
    c->Tag = row.Settings.Tag;
    c->TabOrder = row.TabOrder;
    c->Anchors = row.Anchors;
    if (row.Settings.Align != TAlign::alNone) c->Align = row.Settings.Align;
    if (!c->HasBounds()) c->SetDesignBounds(row.Left, row.Top, row.Width, row.Height);
    if (row.Settings.Disabled) c->SetEnabled(false);
    if (auto* group = dynamic_cast<TRadioGroup*>(c)) {
      group->SetItems(SplitItems(row.Settings.Items));
      group->SetItemIndex(row.Settings.ItemIndex);
    }
    if (row.OnClick) {
      auto handler = [&form, h = row.OnClick](TObject* sender) { (form.*h)(sender); };
      if (auto* b = dynamic_cast<TButton*>(c)) b->OnClick = handler;
      if (auto* l = dynamic_cast<TListBox*>(c)) l->OnClick = handler;
      if (auto* cb = dynamic_cast<TComboBox*>(c)) cb->OnClick = handler;
    }
    if (row.OnDrawItem)
      if (auto* l = dynamic_cast<TListBox*>(c))
        l->OnDrawItem = [&form, h = row.OnDrawItem](TListBox* list, int i, const RECT& r, UINT s) {
          (form.*h)(list, i, r, s);
        };
    built.emplace_back(row.Name, c);
  }
  // Focus controls may name rows further down.
  for (const auto& row : rows)
    if (row.Settings.FocusControl)
      if (auto* label = dynamic_cast<TLabel*>(find(row.Name))) label->FocusControl = find(row.Settings.FocusControl);
  // The alignment of every container for its final size.
  for (auto& [n, c] : built) c->Realign();
  form.Realign();
  form.StackChildren();
}
