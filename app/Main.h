#pragma once
// The main window: the version to start, the user's projects in progress, the IDE's own
// history, the start options, and the buttons that start, cancel and help.
#include <memory>
#include <string>
#include <vector>

#include "ComCtrls.h"
#include "FilePathEdit.h"
#include "FormSettings.h"
#include "Forms.h"
#include "Graphics.h"
#include "LaunchPlan.h"
#include "StdCtrls.h"
#include "stdFiles.h"
#include "stdMedia.h"

class TProjectListGestures;
class TProjectMarks;
class TProjectVersions;
class TLaunch;
class TRegistryHive;
class TTaskbarJumpList;
class TTextFileSystem;

class TQuorvane : public TForm {
public:
  // version: the one the command line names, selected when it is installed.
  explicit TQuorvane(std::wstring version = {});
  ~TQuorvane() override;
  const wchar_t* ClassName() const override { return L"TQuorvane"; }

  TLabel* Label3 = nullptr;
  TPanel* TitlePanel = nullptr;
  TImage* Image1 = nullptr;
  TPageControl* PageControl = nullptr;
  TTabSheet* NormalBoot = nullptr;
  TLabel* Label1 = nullptr;
  TButton* Delete = nullptr;
  TListBox* ActiveProjects = nullptr;
  TButton* Up = nullptr;
  TButton* Down = nullptr;
  TButton* Add = nullptr;
  TTabSheet* HistoryBoot = nullptr;
  TButton* ClearAllHistory = nullptr;
  TButton* AddProjectActive = nullptr;
  TListBox* HistoryProjects = nullptr;
  TTabSheet* BootOptions = nullptr;
  TLabel* Label2 = nullptr;
  TCheckBox* NoProject = nullptr;
  TCheckBox* ShowHeapMemory = nullptr;
  TCheckBox* HeapVerify = nullptr;
  TRadioGroup* SplashScreen = nullptr;
  TFilePathEdit* BootSound = nullptr;
  TButton* OpenBinDir = nullptr;
  TButton* Boot = nullptr;
  TButton* ShowHelp = nullptr;
  TButton* AppExit = nullptr;
  TComboBox* IDEVersion = nullptr;
  // The two list images at the window's density: 16 pixels at 96 per inch, 24 at 144.
  std::unique_ptr<TImageList> ImageList;
  // The version each project in progress was last started with.
  std::unique_ptr<TProjectVersions> Versions;
  // The jump list each save keeps in step; the program's, which outlives the window. None
  // in a window a test makes.
  TTaskbarJumpList* JumpList = nullptr;

  void FormCreate(TObject* sender);
  void FormDestroy(TObject* sender);
  void ActiveProjectsClick(TObject* sender);
  void AddClick(TObject* sender);
  void DeleteClick(TObject* sender);
  void UpDownClick(TObject* sender);
  void ClearAllHistoryClick(TObject* sender);
  void AddProjectActiveClick(TObject* sender);
  void IDEVersionClick(TObject* sender);
  void OpenBinDirClick(TObject* sender);
  void AppExitClick(TObject* sender);
  void ShowHelpClick(TObject* sender);
  void BootClick(TObject* sender);
  void ProjectsViewDrawItem(TListBox* control, int index, const RECT& rect, UINT state);

  // The grey marks of missing files, and the gestures of the two lists, beyond the buttons.
  TProjectMarks& ProjectMarks() { return *projectMarks_; }
  TProjectListGestures& ProjectListGestures() { return *projectListGestures_; }

  // The registry the window reads the IDE's keys from.
  TRegistryHive& Registry();
  // The disk the settings file is read from and written to.
  TTextFileSystem& Files();
  // Plays the boot sound: PlayWave, unless a test listens in its place.
  bool (*PlayBootSound)(const std::wstring& fileName, bool wait) = PlayWave;
  // The window's state as the settings file keeps it: what the close saves, and what a launch
  // from the window takes its options and lists from.
  TFormSettings Current() const;
  // What the window's selection asks a launch for.
  TLaunchRequest Selection() const;
  // Goes through with a launch, whatever asked for it: the plan put on screen, the run, the
  // outcome recorded, and the window closed once the IDE shows (or the user closed it
  // meanwhile); nothing while another launch waits. Throws, the window staying, when nothing
  // started or the IDE ended before it showed.
  void RunLaunch(TLaunch& launch);
  // A launch waits for the IDE.
  bool Booting() const { return launch_ != nullptr; }
  // A launch that waits unseen (a start from the command line) shows the window now.
  void ShowWaiting();

protected:
  void BuildControls() override;
  // The list images follow the window to another density.
  void DensityChanged() override;
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
  // The plan on screen before its run: the settled splash choice, a project's entry and its
  // version selected, as the user would select them.
  void ShowPlan(const TLaunchPlan& plan);
  // The list images drawn for the window's density.
  void LoadProjectImages();
  // Appends an entry to the projects in progress, as every way of adding one does.
  void AddProject(const std::wstring& path);
  std::unique_ptr<TRegistryHive> registry_;
  std::unique_ptr<TTextFileSystem> files_;
  std::unique_ptr<TProjectMarks> projectMarks_;
  std::unique_ptr<TProjectListGestures> projectListGestures_;
  const std::wstring requestedVersion_;
  // Whether the creation got as far as reading the settings file.
  bool settingsLoaded_ = false;
  TLaunch* launch_ = nullptr; // the launch that waits for the IDE
};

extern TQuorvane* Quorvane;
extern std::wstring ExeDir;
extern std::wstring IdeAppPath;

// Appends the version's recently closed projects to HistoryProjects and sets IdeAppPath.
void LoadClosedProjects(const std::wstring& version);
// Deletes the version's recently closed projects from the registry.
void EraseClosedProjects(const std::wstring& version);
// The runner's poll callback while the IDE starts: the boot sound once the IDE has run for
// more than 200 ms, and the stop as soon as the IDE's main window is visible.
void WatchIdeStartup(const std::wstring& commandLine, std::uint32_t elapsed, const PROCESS_INFORMATION& info,
                     bool& stop);
