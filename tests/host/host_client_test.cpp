// Drives the library the way a host program does: through the exported classes only.
#include <gtest/gtest.h>

#include "tqsolver/tqsolver.h"

TEST(HostClient, CollectionsWorkWithoutLibrarySymbols) {
  ZNS_List list;
  ZNS_Obj a;
  list.insert(&a);
  ZNS_List_Iterator it(list);
  it.reset();
  EXPECT_EQ(it(), &a);
  EXPECT_EQ(it(), nullptr);
}
