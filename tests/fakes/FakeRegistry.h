#pragma once
// An in-memory registry with the Win32 result codes the tool meets:
// 2 not found, 6 bad handle, 234 more data, 259 no more items. Key and value
// names compare without regard to ASCII case; subkeys are listed as the real
// registry lists them, by their upper-cased names (as Windows compares them;
// Wine differs only for the signs between Z and a) whatever order they were
// added in (a switch's number comes from its place in that listing). Values
// hold raw bytes exactly as RegQueryValueExA would hand them out.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"

namespace fw {

class FakeRegistry : public IRegistry {
  public:
    static constexpr int32_t kNotFound = 2;
    static constexpr int32_t kInvalidHandle = 6;
    static constexpr int32_t kMoreData = 234;
    static constexpr int32_t kNoMoreItems = 259;

    // --- Set-up. Paths are relative to `root` (HKEY_LOCAL_MACHINE unless
    // given), backslash-separated; missing keys on the way are created.
    void AddKey(std::string_view path, RegKey root = kHKeyLocalMachine) { Make(root, path); }

    void SetValue(std::string_view path, std::string_view name, uint32_t type,
                  std::vector<uint8_t> bytes, RegKey root = kHKeyLocalMachine) {
        Node& node = Make(root, path);
        for (auto& v : node.values) {
            if (SameName(v.name, name)) {
                v.type = type;
                v.bytes = std::move(bytes);
                return;
            }
        }
        node.values.push_back(Value{std::string(name), type, std::move(bytes)});
    }
    // REG_SZ as the A function returns it: the 8-bit text and, unless told
    // otherwise, its terminating zero.
    void SetText(std::string_view path, std::string_view name, std::string_view ansi,
                 bool terminated = true, RegKey root = kHKeyLocalMachine) {
        std::vector<uint8_t> bytes(ansi.begin(), ansi.end());
        if (terminated) bytes.push_back(0);
        SetValue(path, name, kRegSz, std::move(bytes), root);
    }
    void SetDword(std::string_view path, std::string_view name, uint32_t value,
                  RegKey root = kHKeyLocalMachine) {
        SetValue(path, name, kRegDword,
                 {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                  static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)},
                 root);
    }
    void SetBinary(std::string_view path, std::string_view name, std::vector<uint8_t> bytes,
                   RegKey root = kHKeyLocalMachine) {
        SetValue(path, name, kRegBinary, std::move(bytes), root);
    }
    void RemoveKey(std::string_view path, RegKey root = kHKeyLocalMachine) {
        const auto parts = Split(path);
        if (parts.empty()) return;
        const auto parent =
            Find(Root(root), std::vector<std::string>(parts.begin(), parts.end() - 1));
        if (!parent) return;
        std::erase_if(parent->children,
                      [&](const auto& c) { return SameName(c.first, parts.back()); });
    }
    void RemoveValue(std::string_view path, std::string_view name,
                     RegKey root = kHKeyLocalMachine) {
        if (const auto node = Find(Root(root), Split(path)))
            std::erase_if(node->values, [&](const Value& v) { return SameName(v.name, name); });
    }
    // Opening this key (exactly this path, from `root`) fails with `code`,
    // e.g. 5 for access denied.
    void FailOpen(std::string_view path, int32_t code, RegKey root = kHKeyLocalMachine) {
        failOpen_[{root, Lower(path)}] = code;
    }

    // --- Observation.
    size_t OpenKeyCount() const { return open_.size(); }
    int OpenCalls() const { return openCalls_; }
    int QueryCalls() const { return queryCalls_; }
    int EnumCalls() const { return enumCalls_; }
    int BadCloses() const { return badCloses_; }

    // --- IRegistry.
    int32_t OpenKey(RegKey parent, const std::string& path, RegKey* out) override {
        ++openCalls_;
        if (auto f = failOpen_.find({parent, Lower(path)}); f != failOpen_.end()) return f->second;
        const auto from = Resolve(parent);
        if (!from) return kInvalidHandle;
        if (!path.empty() && path.front() == '\\') return kNotFound;
        const auto node = Find(from, Split(path));
        if (!node) return kNotFound;
        const RegKey handle = nextHandle_++;
        open_[handle] = node;
        *out = handle;
        return 0;
    }

    int32_t QueryValue(RegKey key, const std::string& name, uint32_t* type, uint8_t* data,
                       uint32_t* size) override {
        ++queryCalls_;
        const auto node = Resolve(key);
        if (!node) return kInvalidHandle;
        const auto it = std::find_if(node->values.begin(), node->values.end(),
                                     [&](const Value& v) { return SameName(v.name, name); });
        if (it == node->values.end()) return kNotFound;
        if (type) *type = it->type;
        const auto needed = static_cast<uint32_t>(it->bytes.size());
        if (!size) return data ? kInvalidParameter : 0;
        if (data && *size < needed) {
            *size = needed;
            return kMoreData;
        }
        if (data && needed) std::memcpy(data, it->bytes.data(), needed);
        *size = needed;
        return 0;
    }

    int32_t EnumKey(RegKey key, uint32_t index, char* name, uint32_t size) override {
        ++enumCalls_;
        const auto node = Resolve(key);
        if (!node) return kInvalidHandle;
        if (index >= node->children.size()) return kNoMoreItems;
        const std::string& child = node->children[index].first;
        if (child.size() + 1 > size) return kMoreData;
        std::memcpy(name, child.c_str(), child.size() + 1);
        return 0;
    }

    int32_t CloseKey(RegKey key) override {
        if (open_.erase(key) == 0) {
            ++badCloses_;
            return kInvalidHandle;
        }
        return 0;
    }

  private:
    static constexpr int32_t kInvalidParameter = 87;

    struct Value {
        std::string name;
        uint32_t type;
        std::vector<uint8_t> bytes;
    };
    struct Node {
        std::vector<std::pair<std::string, std::shared_ptr<Node>>> children;  // listing order
        std::vector<Value> values;
    };

    static std::string Lower(std::string_view s) {
        std::string out(s);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        return out;
    }
    // The registry's listing order: names compared upper-cased, byte by byte.
    static bool ListsBefore(std::string_view a, std::string_view b) {
        auto upper = [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u >= 'a' && u <= 'z' ? u - 32 : u;
        };
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [&](char x, char y) { return upper(x) < upper(y); });
    }
    static bool SameName(std::string_view a, std::string_view b) { return Lower(a) == Lower(b); }

    // "A\B\" names A then B: one trailing backslash is allowed, as the
    // registry allows it.
    static std::vector<std::string> Split(std::string_view path) {
        std::vector<std::string> parts;
        if (path.empty()) return parts;
        size_t start = 0;
        while (true) {
            const size_t end = path.find('\\', start);
            parts.emplace_back(
                path.substr(start, end == std::string_view::npos ? path.npos : end - start));
            if (end == std::string_view::npos) break;
            start = end + 1;
            if (start == path.size()) break;
        }
        return parts;
    }

    std::shared_ptr<Node> Root(RegKey root) {
        auto& node = roots_[root];
        if (!node) node = std::make_shared<Node>();
        return node;
    }
    // A predefined root or an open handle.
    std::shared_ptr<Node> Resolve(RegKey key) {
        if (auto it = open_.find(key); it != open_.end()) return it->second;
        if (key >= 0x80000000u && key <= 0x80000006u) return Root(key);
        return nullptr;
    }
    static std::shared_ptr<Node> Find(std::shared_ptr<Node> node,
                                      const std::vector<std::string>& parts) {
        for (const auto& part : parts) {
            if (part.empty()) return nullptr;
            const auto it = std::find_if(node->children.begin(), node->children.end(),
                                         [&](const auto& c) { return SameName(c.first, part); });
            if (it == node->children.end()) return nullptr;
            node = it->second;
        }
        return node;
    }
    Node& Make(RegKey root, std::string_view path) {
        Node* node = Root(root).get();
        for (const auto& part : Split(path)) {
            auto it = std::find_if(node->children.begin(), node->children.end(),
                                   [&](const auto& c) { return SameName(c.first, part); });
            if (it == node->children.end()) {
                const auto at = std::find_if(node->children.begin(), node->children.end(),
                                             [&](const auto& c) { return ListsBefore(part, c.first); });
                it = node->children.emplace(at, part, std::make_shared<Node>());
            }
            node = it->second.get();
        }
        return *node;
    }

    std::map<RegKey, std::shared_ptr<Node>> roots_;
    std::map<RegKey, std::shared_ptr<Node>> open_;  // a removed key stays readable while open
    std::map<std::pair<RegKey, std::string>, int32_t> failOpen_;
    RegKey nextHandle_ = 0x1000;
    int openCalls_ = 0, queryCalls_ = 0, enumCalls_ = 0, badCloses_ = 0;
};

}  // namespace fw
