// A destination list that never answers, as a hung shell's: a test makes the system's class
// be treated as this one. BeginList leaves a mark (the file QV_JUMPLIST_MARK names), so that
// the test knows the writer reached it, and then blocks for good.
#include <windows.h>
#include <shobjidl.h>

namespace {
LONG objects = 0;

class TBlockingList final : public ICustomDestinationList {
public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    *out = nullptr;
    if (iid != __uuidof(IUnknown) && iid != __uuidof(ICustomDestinationList)) return E_NOINTERFACE;
    *out = static_cast<ICustomDestinationList*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = InterlockedDecrement(&refs_);
    if (left == 0) {
      delete this;
      InterlockedDecrement(&objects);
    }
    return left;
  }
  HRESULT STDMETHODCALLTYPE SetAppID(LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE BeginList(UINT*, REFIID, void** removed) override {
    *removed = nullptr;
    wchar_t mark[MAX_PATH] = {};
    if (GetEnvironmentVariableW(L"QV_JUMPLIST_MARK", mark, MAX_PATH))
      CloseHandle(CreateFileW(mark, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    Sleep(INFINITE);
    return E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE AppendCategory(LPCWSTR, IObjectArray*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE AppendKnownCategory(KNOWNDESTCATEGORY) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE AddUserTasks(IObjectArray*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE CommitList() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetRemovedDestinations(REFIID, void** out) override {
    *out = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE DeleteList(LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE AbortList() override { return S_OK; }

private:
  LONG refs_ = 1;
};

class TFactory final : public IClassFactory {
public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    *out = nullptr;
    if (iid != __uuidof(IUnknown) && iid != __uuidof(IClassFactory)) return E_NOINTERFACE;
    *out = static_cast<IClassFactory*>(this);
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    InterlockedIncrement(&objects);
    auto* list = new TBlockingList;
    const HRESULT hr = list->QueryInterface(iid, out);
    list->Release();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};
TFactory factory;
} // namespace

STDAPI DllGetClassObject(REFCLSID, REFIID iid, void** out) { return factory.QueryInterface(iid, out); }
STDAPI DllCanUnloadNow() { return objects == 0 ? S_OK : S_FALSE; }
