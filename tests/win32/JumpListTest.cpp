// The jump list as the program writes it, against a destination list of the test's own that
// records every call: the system's keeps its list out of sight, and Wine's keeps none.
#include <gtest/gtest.h>
#include <windows.h>
#include <propsys.h>
#include <shobjidl.h>
#include <wrl/client.h>

#include "JumpList.h"

using Microsoft::WRL::ComPtr;

namespace {
// A COM object of the test's own with the interfaces First, I...
template <class First, class... I> class TCom : public First, public I... {
public:
  virtual ~TCom() = default;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    *out = nullptr;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(First))
      *out = static_cast<First*>(this);
    else
      (void)((iid == __uuidof(I) ? (*out = static_cast<I*>(this), true) : false) || ...);
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

private:
  ULONG refs_ = 1;
};

template <class T> ComPtr<T> Make() {
  ComPtr<T> p;
  p.Attach(new T);
  return p;
}
const PROPERTYKEY TitleKey = {{0xF29F85E0, 0x4FF9, 0x1068, {0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9}}, 2};

// A shell link that keeps what is set on it, the title included (Wine's takes a title and
// gives none back).
class TLink : public TCom<IShellLinkW, IPropertyStore> {
public:
  std::wstring Path, Arguments, Description, Title;

  HRESULT STDMETHODCALLTYPE SetPath(LPCWSTR p) override { return Path = p, S_OK; }
  HRESULT STDMETHODCALLTYPE SetArguments(LPCWSTR a) override { return Arguments = a, S_OK; }
  HRESULT STDMETHODCALLTYPE SetDescription(LPCWSTR d) override { return Description = d, S_OK; }
  HRESULT STDMETHODCALLTYPE GetArguments(LPWSTR a, int n) override { return lstrcpynW(a, Arguments.c_str(), n), S_OK; }
  HRESULT STDMETHODCALLTYPE SetIconLocation(LPCWSTR, int) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetValue(REFPROPERTYKEY key, REFPROPVARIANT v) override {
    if (IsEqualPropertyKey(key, TitleKey) && v.vt == VT_LPWSTR) Title = v.pwszVal;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Commit() override { return S_OK; }

  HRESULT STDMETHODCALLTYPE GetPath(LPWSTR, int, WIN32_FIND_DATAW*, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDList(PIDLIST_ABSOLUTE*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetIDList(PCIDLIST_ABSOLUTE) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetDescription(LPWSTR, int) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetWorkingDirectory(LPWSTR, int) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetWorkingDirectory(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetHotkey(WORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetHotkey(WORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetShowCmd(int*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetShowCmd(int) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIconLocation(LPWSTR, int, int*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetRelativePath(LPCWSTR, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Resolve(HWND, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetCount(DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetAt(DWORD, PROPERTYKEY*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetValue(REFPROPERTYKEY, PROPVARIANT*) override { return E_NOTIMPL; }
};

HRESULT NewTestLink(IShellLinkW** link) { return Make<TLink>().CopyTo(link); }

// A link as the list received it.
struct TSeenLink {
  std::wstring Path, Arguments, Title, Description;
  bool operator==(const TSeenLink&) const = default;
  friend void PrintTo(const TSeenLink& l, std::ostream* os) {
    *os << testing::PrintToString(l.Title) << " " << testing::PrintToString(l.Arguments);
  }
};

std::vector<TSeenLink> Seen(IObjectArray* items) {
  std::vector<TSeenLink> seen;
  UINT n = 0;
  items->GetCount(&n);
  for (UINT i = 0; i < n; ++i) {
    ComPtr<IUnknown> item;
    EXPECT_EQ(items->GetAt(i, IID_PPV_ARGS(&item)), S_OK);
    ComPtr<IShellLinkW> asLink;
    EXPECT_EQ(item.As(&asLink), S_OK);
    auto* l = static_cast<TLink*>(asLink.Get());
    seen.push_back({l->Path, l->Arguments, l->Title, l->Description});
  }
  return seen;
}

// Records the calls in order and what each got; BeginList answers as set.
class TDestinationList : public TCom<ICustomDestinationList> {
public:
  HRESULT BeginAnswer = S_OK;
  UINT Slots = 10;
  std::vector<std::wstring> RemovedArguments;
  std::vector<std::wstring> Calls;
  std::wstring AppId, Category;
  std::vector<TSeenLink> Projects, Tasks;

  HRESULT STDMETHODCALLTYPE SetAppID(LPCWSTR id) override { return Calls.push_back(L"SetAppID"), AppId = id, S_OK; }
  HRESULT STDMETHODCALLTYPE BeginList(UINT* slots, REFIID iid, void** removed) override {
    Calls.push_back(L"BeginList");
    if (FAILED(BeginAnswer)) return BeginAnswer;
    *slots = Slots;
    // The removed items as the system hands them over: an array of links.
    auto array = Make<TRemoved>();
    for (const std::wstring& a : RemovedArguments) {
      auto l = Make<TLink>();
      l->Arguments = a;
      array->Items.push_back(l);
    }
    return array->QueryInterface(iid, removed);
  }
  HRESULT STDMETHODCALLTYPE AppendCategory(LPCWSTR name, IObjectArray* items) override {
    Calls.push_back(L"AppendCategory");
    Category = name;
    Projects = Seen(items);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE AppendKnownCategory(KNOWNDESTCATEGORY) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE AddUserTasks(IObjectArray* items) override {
    Calls.push_back(L"AddUserTasks");
    Tasks = Seen(items);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CommitList() override { return Calls.push_back(L"CommitList"), S_OK; }
  HRESULT STDMETHODCALLTYPE GetRemovedDestinations(REFIID, void**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DeleteList(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE AbortList() override { return Calls.push_back(L"AbortList"), S_OK; }

private:
  class TRemoved : public TCom<IObjectArray> {
  public:
    std::vector<ComPtr<TLink>> Items;
    HRESULT STDMETHODCALLTYPE GetCount(UINT* n) override { return *n = UINT(Items.size()), S_OK; }
    HRESULT STDMETHODCALLTYPE GetAt(UINT i, REFIID iid, void** out) override { return Items[i]->QueryInterface(iid, out); }
  };
};

const std::wstring Exe = L"C:\\Program Files\\Quorvane\\Quorvane.exe";
const std::vector<std::wstring> Actives{L"通常起動", L"C:\\Work\\A.dpr", L"C:\\新しい フォルダ\\B.bpg",
                                        L"C:\\Work\\C.dpk"};
const std::map<std::wstring, std::wstring> Versions{{L"C:\\新しい フォルダ\\B.bpg", L"Delphi 5"}};

const std::wstring AppId = L"Quorvane.0123456789ABCDEF";

class JumpList : public testing::Test {
protected:
  ComPtr<TDestinationList> list = Make<TDestinationList>();
  bool Write() { return WriteJumpList(*list.Get(), AppId, Exe, Actives, Versions, NewTestLink); }
};

TEST_F(JumpList, ProjectsInListOrderThenTheTaskThatOpensTheLauncher) {
  EXPECT_TRUE(Write());
  EXPECT_EQ(list->Calls,
            (std::vector<std::wstring>{L"SetAppID", L"BeginList", L"AppendCategory", L"AddUserTasks", L"CommitList"}));
  EXPECT_EQ(list->AppId, AppId);
  EXPECT_EQ(list->Category, L"作業中のプロジェクト");
  EXPECT_EQ(list->Projects,
            (std::vector<TSeenLink>{
                {Exe, L"\"C:\\Work\\A.dpr\"", L"A.dpr", L"C:\\Work\\A.dpr"},
                {Exe, L"\"Delphi 5\" \"C:\\新しい フォルダ\\B.bpg\"", L"B.bpg", L"C:\\新しい フォルダ\\B.bpg\nIDE: Delphi 5"},
                {Exe, L"\"C:\\Work\\C.dpk\"", L"C.dpk", L"C:\\Work\\C.dpk"}}));
  ASSERT_EQ(list->Tasks.size(), 1u);
  EXPECT_EQ(list->Tasks[0].Path, Exe);
  EXPECT_EQ(list->Tasks[0].Arguments, L"");
  EXPECT_EQ(list->Tasks[0].Title, L"通常起動");
}

TEST_F(JumpList, RemovedItemsStayOutAndTheSlotsLimitTheRest) {
  list->Slots = 1;
  list->RemovedArguments = {L"\"C:\\Work\\A.dpr\""};
  EXPECT_TRUE(Write());
  ASSERT_EQ(list->Projects.size(), 1u);
  EXPECT_EQ(list->Projects[0].Title, L"B.bpg");
}

TEST_F(JumpList, OnlyTheTaskWhenNoProjectIsListed) {
  EXPECT_TRUE(WriteJumpList(*list.Get(), AppId, Exe, {L"通常起動"}, {}, NewTestLink));
  EXPECT_EQ(list->Calls, (std::vector<std::wstring>{L"SetAppID", L"BeginList", L"AddUserTasks", L"CommitList"}));
}

// The settings file beside the program: the list is the process's own, as its button is.
TEST_F(JumpList, WithoutAnIdTheListIsTheProcesssOwn) {
  EXPECT_TRUE(WriteJumpList(*list.Get(), L"", Exe, Actives, Versions, NewTestLink));
  EXPECT_EQ(list->Calls, (std::vector<std::wstring>{L"BeginList", L"AppendCategory", L"AddUserTasks", L"CommitList"}));
}

// Wine's answer: nothing more is asked of the list, and nothing fails.
TEST_F(JumpList, ASystemWithoutJumpListsIsLeftAlone) {
  list->BeginAnswer = E_NOTIMPL;
  EXPECT_FALSE(Write());
  EXPECT_EQ(list->Calls, (std::vector<std::wstring>{L"SetAppID", L"BeginList"}));
}

TEST_F(JumpList, ALinkThatCannotBeMadeAbortsTheList) {
  EXPECT_FALSE(WriteJumpList(*list.Get(), AppId, Exe, Actives, Versions, [](IShellLinkW**) { return E_OUTOFMEMORY; }));
  EXPECT_EQ(list->Calls, (std::vector<std::wstring>{L"SetAppID", L"BeginList", L"AbortList"}));
}

// The system's own destination list, here Wine's, which keeps none.
TEST(SystemJumpList, WritesNothingWhereTheSystemHasNone) { EXPECT_FALSE(WriteJumpList(AppId, Exe, Actives, Versions)); }
} // namespace
