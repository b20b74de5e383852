// The pointer collections: growth, ownership only through clearAndDestroy, iteration, hashing.
#include "tqsolver/collections.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts its live instances, so a test sees exactly what a collection destroyed.
class Counted : public ZNS_Obj {
 public:
  explicit Counted(int key = 0) : key_(key) { ++live; }
  ~Counted() override { --live; }
  // A copy would run the destructor without having run the counting constructor, so `live` would
  // drift below the true number of instances.
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;

  // Built from the same key that isEqual compares, so equal objects hash alike, which the set and
  // dictionary tests need. A negative key such as -3 wraps to a large unsigned value, which is
  // well defined.
  unsigned hash() const override { return static_cast<unsigned>(key_); }
  int isEqual(const ZNS_Obj* other) const override {
    // The cast gives null for a null pointer as well as for an object of another type, so both
    // compare as unequal.
    auto* o = dynamic_cast<const Counted*>(other);
    return o != nullptr && o->key_ == key_;
  }
  int key() const { return key_; }

  // Shared by every test in the process, so a test that checks the count sets it to 0 first.
  static inline int live = 0;

 private:
  int key_;
};

}  // namespace

TEST(Collections, OrderedGrowsBeyondItsCapacityAndDestroysOnlyOnRequest) {
  Counted::live = 0;
  // 200 insertions against an initial capacity of 64: index 150 can only be read back if the
  // collection grew and kept its order.
  ZNS_Ordered ordered(64);
  for (int i = 0; i < 200; ++i) ordered.insert(new Counted(i));
  EXPECT_EQ(ordered.entries(), 200u);
  EXPECT_EQ(static_cast<Counted*>(ordered[150])->key(), 150);
  // The subscript yields the slot itself. Assigning to it overwrites the pointer and destroys
  // nothing, so the old object must be fetched first and deleted by hand. One object comes and one
  // goes, which leaves the count at 200.
  ZNS_Obj* replaced = ordered[3];
  ordered[3] = new Counted(-3);
  delete replaced;
  EXPECT_EQ(static_cast<Counted*>(ordered[3])->key(), -3);

  // The copy holds the same 200 pointers, not new objects. Clearing it must leave both the objects
  // and the original's entries alone.
  ZNS_Ordered copy(ordered);
  copy.clear();
  EXPECT_EQ(Counted::live, 200);
  EXPECT_EQ(ordered.entries(), 200u);
  ordered.clearAndDestroy();
  EXPECT_EQ(Counted::live, 0);
  EXPECT_EQ(ordered.entries(), 0u);
}

TEST(Collections, IteratorsStartAfterResetAndEndWithNull) {
  // These objects live on the stack, so no collection here may call clearAndDestroy.
  Counted a(1), b(2), c(3);
  ZNS_List list;
  list.insert(&a);
  list.insert(&b);
  list.insert(&c);
  ZNS_List_Iterator it(list);
  it.reset();
  EXPECT_EQ(it(), &a);
  EXPECT_EQ(it(), &b);
  EXPECT_EQ(it(), &c);
  EXPECT_EQ(it(), nullptr);
  // A finished iterator stays at its end and keeps returning null until it is reset.
  EXPECT_EQ(it(), nullptr);
  it.reset();
  EXPECT_EQ(it(), &a);

  ZNS_Ordered ordered;
  // Inserted with key 3 before key 1, so the iteration below shows insertion order, not key order.
  ordered.insert(&c);
  ordered.insert(&a);
  ZNS_Ordered_Iterator oi(ordered);
  oi.reset();
  EXPECT_EQ(oi(), &c);
  EXPECT_EQ(oi(), &a);
  EXPECT_EQ(oi(), nullptr);

  ZNS_List empty;
  ZNS_List_Iterator none(empty);
  none.reset();
  EXPECT_EQ(none(), nullptr);
}

TEST(Collections, ListAssignmentSharesPointersInOrder) {
  Counted::live = 0;
  ZNS_List list;
  for (int i = 0; i < 3; ++i) list.insert(new Counted(i));
  ZNS_List other;
  other = list;
  std::vector<ZNS_Obj*> a(list.begin(), list.end());
  std::vector<ZNS_Obj*> b(other.begin(), other.end());
  EXPECT_EQ(a, b);
  other.clear();
  EXPECT_EQ(Counted::live, 3);
  EXPECT_EQ(list.entries(), 3u);
  list.clearAndDestroy();
  EXPECT_EQ(Counted::live, 0);
}

TEST(Collections, SetKeepsTheFirstOfEqualKeys) {
  Counted::live = 0;
  ZNS_Set set;
  auto* first = new Counted(7);
  auto* twin = new Counted(7);
  EXPECT_EQ(set.insert(first), first);
  // Insert returns the object the set holds for that key. A result other than the argument means
  // the argument was not taken in, and the caller still owns it.
  EXPECT_EQ(set.insert(twin), first);
  delete twin;
  EXPECT_EQ(set.entries(), 1u);
  Counted probe(7);
  EXPECT_TRUE(set.contains(&probe));
  // Keys 100 to 199 differ from 7 and from each other, so each is added: 1 + 100 = 101.
  for (int i = 0; i < 100; ++i) set.insert(new Counted(100 + i));
  EXPECT_EQ(set.entries(), 101u);
  set.clearAndDestroy();
  EXPECT_EQ(Counted::live, 1);  // the probe
}

TEST(Collections, DictionaryFindsByEqualKeyAndKeepsTheFirstPair) {
  Counted k1(1), k1twin(1), k2(2), v1(10), v2(20), v3(30);
  ZNS_Dictionary map;
  EXPECT_EQ(map.insertKeyAndValue(&k1, &v1), &k1);
  // The second pair is dropped whole: the stored key stays k1 and its value stays v1, not v3, as
  // the lookup below confirms.
  EXPECT_EQ(map.insertKeyAndValue(&k1twin, &v3), &k1);
  map.insertKeyAndValue(&k2, &v2);
  Counted probe(1), absent(9);
  EXPECT_EQ(map.findValue(&probe), &v1);
  EXPECT_EQ(map.findValue(&absent), nullptr);
  EXPECT_EQ(map.entries(), 2u);
  map.clear();
  EXPECT_EQ(map.findValue(&probe), nullptr);
}

TEST(Collections, PlainObjectsAreEqualOnlyToThemselves) {
  ZNS_Obj a, b;
  EXPECT_TRUE(a.isEqual(&a));
  EXPECT_FALSE(a.isEqual(&b));
  EXPECT_EQ(a.compareTo(&a), 0);
  // Which of two distinct objects comes first is left open; only the sign must flip when the
  // operands are swapped.
  EXPECT_EQ(a.compareTo(&b), -b.compareTo(&a));
  EXPECT_EQ(a.copy(), nullptr);
}
