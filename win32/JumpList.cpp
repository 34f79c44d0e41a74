#include "JumpList.h"

#include <propsys.h>
#include <wrl/client.h>

#include <vector>

#include "JumpListPlan.h"

using Microsoft::WRL::ComPtr;

namespace {
const wchar_t* const CategoryName = L"作業中のプロジェクト";
const wchar_t* const NormalStart = L"通常起動";

// PKEY_Title: the text the jump list shows for a link.
const PROPERTYKEY TitleKey = {{0xF29F85E0, 0x4FF9, 0x1068, {0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9}}, 2};

// A fixed array of objects: the system's own collection class is not there everywhere (Wine
// registers none), and the list only reads the items through this interface.
class TObjectArray final : public IObjectArray {
public:
  explicit TObjectArray(std::vector<ComPtr<IUnknown>> items) : items_(std::move(items)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IObjectArray)) {
      *out = static_cast<IObjectArray*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE GetCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = UINT(items_.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetAt(UINT index, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (index >= items_.size()) return E_INVALIDARG;
    return items_[index]->QueryInterface(iid, out);
  }

private:
  ~TObjectArray() = default;
  std::vector<ComPtr<IUnknown>> items_;
  LONG refs_ = 1;
};

ComPtr<IObjectArray> ArrayOf(std::vector<ComPtr<IUnknown>> items) {
  ComPtr<IObjectArray> array;
  array.Attach(new TObjectArray(std::move(items)));
  return array;
}

HRESULT SetTitle(IShellLinkW& link, const std::wstring& title) {
  ComPtr<IPropertyStore> store;
  HRESULT hr = link.QueryInterface(IID_PPV_ARGS(&store));
  if (FAILED(hr)) return hr;
  PROPVARIANT value{};
  value.vt = VT_LPWSTR;
  const size_t bytes = (title.size() + 1) * sizeof(wchar_t);
  value.pwszVal = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  if (!value.pwszVal) return E_OUTOFMEMORY;
  memcpy(value.pwszVal, title.c_str(), bytes);
  hr = store->SetValue(TitleKey, value);
  PropVariantClear(&value);
  return SUCCEEDED(hr) ? store->Commit() : hr;
}

HRESULT NewLink(const TNewShellLink& newLink, const std::wstring& exe, const std::wstring& arguments,
                const std::wstring& title, const std::wstring& description, ComPtr<IUnknown>& out) {
  ComPtr<IShellLinkW> link;
  HRESULT hr = newLink(link.GetAddressOf());
  if (SUCCEEDED(hr)) hr = link->SetPath(exe.c_str());
  if (SUCCEEDED(hr)) hr = link->SetArguments(arguments.c_str());
  if (SUCCEEDED(hr)) hr = link->SetIconLocation(exe.c_str(), 0);
  if (SUCCEEDED(hr)) hr = link->SetDescription(description.c_str());
  if (SUCCEEDED(hr)) hr = SetTitle(*link.Get(), title);
  if (SUCCEEDED(hr)) hr = link.As(&out);
  return hr;
}

// The arguments of the links the user removed from the list.
std::vector<std::wstring> RemovedArguments(IObjectArray* removed) {
  std::vector<std::wstring> arguments;
  UINT count = 0;
  if (!removed || FAILED(removed->GetCount(&count))) return arguments;
  for (UINT i = 0; i < count; ++i) {
    ComPtr<IShellLinkW> link;
    wchar_t text[INFOTIPSIZE] = {};
    if (SUCCEEDED(removed->GetAt(i, IID_PPV_ARGS(&link))) && SUCCEEDED(link->GetArguments(text, INFOTIPSIZE)))
      arguments.emplace_back(text);
  }
  return arguments;
}

// Initialises COM on this thread for the scope, where it was not yet.
class TComScope {
public:
  TComScope() : hr_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ~TComScope() {
    if (SUCCEEDED(hr_)) CoUninitialize();
  }
  TComScope(const TComScope&) = delete;
  TComScope& operator=(const TComScope&) = delete;

private:
  HRESULT hr_;
};
} // namespace

void SetTaskbarAppId(const std::wstring& appId) { SetCurrentProcessExplicitAppUserModelID(appId.c_str()); }

HRESULT NewSystemShellLink(IShellLinkW** link) {
  return CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(link));
}

bool WriteJumpList(ICustomDestinationList& list, const std::wstring& appId, const std::wstring& exe,
                   const std::vector<std::wstring>& actives, const std::map<std::wstring, std::wstring>& versions,
                   const TNewShellLink& newLink) {
  if (!appId.empty()) list.SetAppID(appId.c_str());
  UINT slots = 0;
  ComPtr<IObjectArray> removed;
  if (FAILED(list.BeginList(&slots, IID_PPV_ARGS(&removed)))) return false;
  HRESULT hr = S_OK;
  std::vector<ComPtr<IUnknown>> projects;
  for (const TJumpLink& l : PlanJumpList(actives, versions, slots, RemovedArguments(removed.Get()))) {
    if (FAILED(hr = NewLink(newLink, exe, l.Arguments, l.Title, l.Description, projects.emplace_back()))) break;
  }
  // Refused where the user turned off the tracking of recent items; the task still goes in.
  if (SUCCEEDED(hr) && !projects.empty()) list.AppendCategory(CategoryName, ArrayOf(std::move(projects)).Get());
  std::vector<ComPtr<IUnknown>> tasks(1);
  if (SUCCEEDED(hr)) hr = NewLink(newLink, exe, L"", NormalStart, L"Quorvane を開きます", tasks[0]);
  if (SUCCEEDED(hr)) hr = list.AddUserTasks(ArrayOf(std::move(tasks)).Get());
  if (SUCCEEDED(hr)) hr = list.CommitList();
  if (FAILED(hr)) list.AbortList();
  return SUCCEEDED(hr);
}

bool WriteJumpList(const std::wstring& appId, const std::wstring& exe, const std::vector<std::wstring>& actives,
                   const std::map<std::wstring, std::wstring>& versions) {
  const TComScope com;
  ComPtr<ICustomDestinationList> list;
  if (FAILED(CoCreateInstance(CLSID_DestinationList, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&list)))) return false;
  return WriteJumpList(*list.Get(), appId, exe, actives, versions, NewSystemShellLink);
}
