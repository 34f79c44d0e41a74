#pragma once
// A small form with one path box and a button to take the focus, shown on the test display,
// in a scratch folder with a file and a subfolder; and a user who answers dialogs.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "Application.h"
#include "FilePathEdit.h"
#include "Forms.h"
#include "DialogUser.h"
#include "WindowTesting.h"

class TPathTestForm : public TForm {
public:
  TPathTestForm() {
    DesignCaption = L"Path box test";
    DesignClientWidth = 340;
    DesignClientHeight = 80;
  }
  const wchar_t* ClassName() const override { return L"TPathTestForm"; }
  TFilePathEdit* Edit = nullptr;
  TButton* Other = nullptr;

protected:
  void BuildControls() override {
    Edit = Add<TFilePathEdit>();
    Edit->SetDesignBounds(8, 8, 309, 19);
    Edit->TabOrder = 0;
    Other = Add<TButton>(L"Other");
    Other->SetDesignBounds(8, 40, 75, 25);
    Other->TabOrder = 1;
  }
};

class PathEdit : public testing::Test {
protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    static int run = 0;
    dir = std::wstring(temp) + L"qvpath" + std::to_wstring(++run);
    std::filesystem::remove_all(dir); // left by a run that was stopped
    CreateDirectoryW(dir.c_str(), nullptr);
    sub = dir + L"\\Sub";
    CreateDirectoryW(sub.c_str(), nullptr);
    other = dir + L"\\Other";
    CreateDirectoryW(other.c_str(), nullptr);
    file = sub + L"\\sound.wav";
    CloseHandle(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    savedDir = GetCurrentDir();
    Application().CreateForm(form);
    edit = form->Edit;
    form->Show();
    form->Other->SetFocus();
    PumpFor(100);
  }
  void TearDown() override {
    Application().DestroyForms();
    form = nullptr;
    SetCurrentDirectoryW(savedDir.c_str());
    std::filesystem::remove_all(dir);
  }
  // Gives the form the X focus, under a caption of its own, before real input.
  bool FocusForm() {
    static int run = 0;
    const std::wstring caption = L"Path box test " + std::to_wstring(++run);
    form->SetCaption(caption);
    return FocusWindow(caption, form->Handle());
  }
  static std::wstring GetCurrentDir() {
    wchar_t d[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, d);
    return d;
  }
  TPathTestForm* form = nullptr;
  TFilePathEdit* edit = nullptr;
  std::wstring dir, sub, other, file, savedDir;
};
