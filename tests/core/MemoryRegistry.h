#pragma once
// An in-memory HKEY_CURRENT_USER for the registry logic: keys keep their subkeys and values
// in insertion order, which stands for the registry's enumeration order.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Errors.h"
#include "IdeRegistry.h"

class TMemoryRegistry : public TRegistryHive {
public:
  struct Node {
    std::vector<std::pair<std::wstring, std::shared_ptr<Node>>> Keys;
    std::vector<std::pair<std::wstring, TRegData>> Values;
    bool Unreadable = false;   // OpenKey refuses it
    std::wstring FailingValue; // reading this value fails
    bool Undeletable = false;  // deleting it fails, as a key whose rights deny it

    std::shared_ptr<Node> Find(const std::wstring& name) const {
      for (auto& [n, k] : Keys)
        if (SameText(n, name)) return k;
      return nullptr;
    }
    std::shared_ptr<Node> Add(const std::wstring& name) {
      if (auto k = Find(name)) return k;
      Keys.emplace_back(name, std::make_shared<Node>());
      return Keys.back().second;
    }
    static bool SameText(const std::wstring& a, const std::wstring& b) {
      if (a.size() != b.size()) return false;
      for (size_t i = 0; i < a.size(); ++i)
        if (towupper(a[i]) != towupper(b[i])) return false;
      return true;
    }
  };

  std::shared_ptr<Node> Root = std::make_shared<Node>();
  std::vector<std::pair<std::wstring, TKeyAccess>> Opened; // every OpenKey call

  // Creates the key path (parts separated by "\") and returns it.
  std::shared_ptr<Node> Key(const std::wstring& path) {
    auto node = Root;
    for (auto& part : Split(path)) node = node->Add(part);
    return node;
  }
  void SetString(const std::wstring& path, const std::wstring& name, const std::wstring& text,
                 TRegDataType type = TRegDataType::rdString) {
    auto k = Key(path);
    for (auto& [n, v] : k->Values)
      if (Node::SameText(n, name)) {
        v = TRegData{type, text};
        return;
      }
    k->Values.emplace_back(name, TRegData{type, text});
  }
  std::shared_ptr<Node> Find(const std::wstring& path) const {
    auto node = Root;
    for (auto& part : Split(path))
      if (!(node = node->Find(part))) return nullptr;
    return node;
  }

  std::unique_ptr<TRegistryKey> OpenKey(const std::wstring& path, TKeyAccess access) override {
    Opened.emplace_back(path, access);
    auto node = Root;
    for (auto& part : Split(path)) {
      if (node->Unreadable) return nullptr;
      node = node->Add(part);
    }
    if (node->Unreadable) return nullptr;
    return std::make_unique<KeyImpl>(node);
  }
  std::unique_ptr<TRegistryKey> OpenExistingKey(const std::wstring& path, TKeyAccess access) override {
    Opened.emplace_back(path, access);
    auto node = Root;
    for (auto& part : Split(path)) {
      if (node->Unreadable || !(node = node->Find(part))) return nullptr;
    }
    if (node->Unreadable) return nullptr;
    return std::make_unique<KeyImpl>(node);
  }

private:
  static std::vector<std::wstring> Split(const std::wstring& path) {
    std::vector<std::wstring> parts;
    size_t start = 0;
    while (start <= path.size()) {
      size_t end = path.find(L'\\', start);
      if (end == std::wstring::npos) end = path.size();
      if (end > start) parts.push_back(path.substr(start, end - start));
      start = end + 1;
    }
    return parts;
  }

  struct KeyImpl : TRegistryKey {
    explicit KeyImpl(std::shared_ptr<Node> n) : node(std::move(n)) {}
    std::shared_ptr<Node> node;
    std::vector<std::wstring> SubKeyNames() override {
      std::vector<std::wstring> names;
      for (auto& [n, k] : node->Keys) names.push_back(n);
      return names;
    }
    std::optional<TRegData> ReadValue(const std::wstring& name) override {
      for (auto& [n, v] : node->Values)
        if (Node::SameText(n, name)) {
          if (n == node->FailingValue) throw ERegistryException(FormatText(L"'%s' の取得に失敗しました", n));
          return v;
        }
      return std::nullopt;
    }
    void EnumValues(const std::function<void(const std::wstring&, const TRegData&)>& each) override {
      for (auto& [n, v] : node->Values) {
        if (n == node->FailingValue) throw ERegistryException(FormatText(L"'%s' の取得に失敗しました", n));
        each(n, v);
      }
    }
    std::unique_ptr<TRegistryKey> OpenSubKey(const std::wstring& name) override {
      auto k = node->Find(name);
      if (!k || k->Unreadable) return nullptr;
      return std::make_unique<KeyImpl>(k);
    }
    void DeleteSubKeyTree(const std::wstring& name) override {
      if (auto k = node->Find(name); k && k->Undeletable) throw ERegistryException(L"Access denied.");
      std::erase_if(node->Keys, [&](auto& entry) { return Node::SameText(entry.first, name); });
    }
  };
};
