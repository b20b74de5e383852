// Collectable objects and the pointer collections over them (ordered, list, hashed set,
// dictionary).
//
// Header-only on purpose: a host receives its verdicts in a ZNS_List and walks them with a
// ZNS_List_Iterator, so these classes must be usable without exported symbols. Collections hold
// pointers and never own them implicitly; clearAndDestroy() is the only operation that deletes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Base of every stored object. Sets and dictionaries decide identity by hash() and isEqual().
class ZNS_Obj {
 public:
  ZNS_Obj() = default;
  ZNS_Obj(const ZNS_Obj&) = default;
  ZNS_Obj& operator=(const ZNS_Obj&) = default;
  virtual ~ZNS_Obj() = default;

  virtual unsigned short isA() const { return 0; }
  virtual ZNS_Obj* copy() const { return nullptr; }
  virtual int compareTo(const ZNS_Obj* other) const {
    return this == other ? 0 : (std::less<const ZNS_Obj*>{}(this, other) ? -1 : 1);
  }
  // Identity by default; value types override both.
  virtual unsigned hash() const {
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this) >> 4);
  }
  virtual int isEqual(const ZNS_Obj* other) const { return this == other; }
};

namespace zns_detail {
struct ObjHash {
  std::size_t operator()(const ZNS_Obj* o) const { return o->hash(); }
};
struct ObjEqual {
  bool operator()(const ZNS_Obj* a, const ZNS_Obj* b) const { return a->isEqual(b) != 0; }
};

// What clearAndDestroy() does for every collection of single pointers: deletes them, then
// empties the collection.
template <class Items>
void DestroyAll(Items& items) {
  for (ZNS_Obj* o : items) delete o;
  items.clear();
}
}  // namespace zns_detail

// Indexed sequence of object pointers.
class ZNS_Ordered {
 public:
  explicit ZNS_Ordered(std::size_t capacity = 64) { items_.reserve(capacity); }
  virtual ~ZNS_Ordered() = default;
  ZNS_Ordered(const ZNS_Ordered&) = default;
  ZNS_Ordered& operator=(const ZNS_Ordered&) = default;

  virtual std::size_t entries() const { return items_.size(); }
  virtual ZNS_Obj* insert(ZNS_Obj* obj) {
    items_.push_back(obj);
    return obj;
  }
  virtual void clear() { items_.clear(); }
  virtual void clearAndDestroy() { zns_detail::DestroyAll(items_); }

  ZNS_Obj*& operator[](unsigned i) { return items_[i]; }
  ZNS_Obj* operator[](unsigned i) const { return items_[i]; }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<ZNS_Obj*> items_;
};

// Linked sequence of object pointers.
class ZNS_List {
 public:
  ZNS_List() = default;
  virtual ~ZNS_List() = default;
  ZNS_List(const ZNS_List&) = default;
  ZNS_List& operator=(const ZNS_List&) = default;

  virtual std::size_t entries() const { return items_.size(); }
  virtual void clear() { items_.clear(); }
  virtual void clearAndDestroy() { zns_detail::DestroyAll(items_); }
  virtual ZNS_Obj* insert(ZNS_Obj* obj) {
    items_.push_back(obj);
    return obj;
  }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  friend class ZNS_List_Iterator;
  std::list<ZNS_Obj*> items_;
};

// Hashed set of object pointers, keyed by hash() and isEqual().
class ZNS_Set {
 public:
  explicit ZNS_Set(std::size_t capacity = 64) { items_.reserve(capacity); }
  virtual ~ZNS_Set() = default;
  ZNS_Set(const ZNS_Set&) = default;
  ZNS_Set& operator=(const ZNS_Set&) = default;

  virtual std::size_t entries() const { return items_.size(); }
  // Returns the object now in the set: obj, or the equal one that was already there.
  virtual ZNS_Obj* insert(ZNS_Obj* obj) { return *items_.insert(obj).first; }
  virtual void clear() { items_.clear(); }
  virtual void clearAndDestroy() { zns_detail::DestroyAll(items_); }
  bool contains(const ZNS_Obj* obj) const { return items_.count(const_cast<ZNS_Obj*>(obj)) != 0; }

 private:
  std::unordered_set<ZNS_Obj*, zns_detail::ObjHash, zns_detail::ObjEqual> items_;
};

// Hashed map from key objects to value objects; owns neither.
class ZNS_Dictionary {
 public:
  explicit ZNS_Dictionary(std::size_t capacity = 64) { items_.reserve(capacity); }
  virtual ~ZNS_Dictionary() = default;
  ZNS_Dictionary(const ZNS_Dictionary&) = default;
  ZNS_Dictionary& operator=(const ZNS_Dictionary&) = default;

  virtual std::size_t entries() const { return items_.size(); }
  virtual void clear() { items_.clear(); }
  virtual void clearAndDestroy() {
    for (auto& [k, v] : items_) {
      delete v;
      delete k;
    }
    items_.clear();
  }

  // Stores the pair and returns the stored key. When an equal key is already present the first
  // pair stays, so a node keeps the owner it was assigned to first.
  ZNS_Obj* insertKeyAndValue(ZNS_Obj* key, ZNS_Obj* value) {
    return items_.emplace(key, value).first->first;
  }
  // The value stored under a key equal to `key`, or null.
  ZNS_Obj* findValue(const ZNS_Obj* key) const {
    auto it = items_.find(const_cast<ZNS_Obj*>(key));
    return it == items_.end() ? nullptr : it->second;
  }

 private:
  std::unordered_map<ZNS_Obj*, ZNS_Obj*, zns_detail::ObjHash, zns_detail::ObjEqual> items_;
};

// Walks a ZNS_List: reset() places it before the first element, each call yields the next one
// and null after the last.
class ZNS_List_Iterator {
 public:
  explicit ZNS_List_Iterator(ZNS_List& list) : list_(&list) { reset(); }
  virtual ~ZNS_List_Iterator() = default;
  virtual ZNS_Obj* operator()() {
    if (!started_) {
      started_ = true;
      pos_ = list_->items_.begin();
    } else if (pos_ != list_->items_.end()) {
      ++pos_;
    }
    return pos_ == list_->items_.end() ? nullptr : *pos_;
  }
  void reset() {
    started_ = false;
    pos_ = list_->items_.end();
  }

 private:
  ZNS_List* list_;
  std::list<ZNS_Obj*>::iterator pos_;
  bool started_ = false;
};

// Walks a ZNS_Ordered in index order, with the same protocol as ZNS_List_Iterator.
class ZNS_Ordered_Iterator {
 public:
  explicit ZNS_Ordered_Iterator(const ZNS_Ordered& ordered) : ordered_(&ordered) { reset(); }
  virtual ~ZNS_Ordered_Iterator() = default;
  virtual ZNS_Obj* operator()() {
    ++next_;
    return next_ < ordered_->entries() ? (*ordered_)[static_cast<unsigned>(next_)] : nullptr;
  }
  void reset() { next_ = static_cast<std::size_t>(-1); }

 private:
  const ZNS_Ordered* ordered_;
  std::size_t next_ = static_cast<std::size_t>(-1);
};
