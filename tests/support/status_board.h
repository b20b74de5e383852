// A board that gives every part status each analysis can give, shared by the tests of the status
// model and of the commands that list it.
#pragma once

#include "support/test_files.h"

namespace tqs_test {

// The tiny example with U3 ungraded, a tall part Q5 where the mesh has no node and a flat part
// R6 over the board node 502.
inline void WriteStatusBoard(const TempDir& dir) {
  CopyExample("tiny", dir.path());
  dir.write("bbox.txt", ReadFile(dir.file("bbox.txt")) +
                            "Q5 FP-1005 VP-2005 1 Top 2 (55,30,0) (60,30,0) (60,35,0) (55,35,0)\n"
                            "R6 FP-1006 VP-2006 1 Top 0.5 (1,1,0) (3,1,0) (3,3,0) (1,3,0)\n");
  dir.write("bbox_simplified.txt",
            "U1 FP-1001 VP-2001 Top 10 10 20 20 2 1\n"
            "U3 FP-1003 VP-2003 Bottom 70 24 80 34 1 2\n");
}

}  // namespace tqs_test
