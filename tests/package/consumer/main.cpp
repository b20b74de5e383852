// Links against the installed shared library and uses an exported class.
#include <tqsolver/tqsolver.h>

int main() {
  TQS_Frequency table;
  table.set_NumSF(3);
  table.set_SF(3, 12.5);
  double sf[TQS_MaxModes];
  table.get_SFrequencies(sf);
  return table.get_NumSF() == 3 && sf[3] == 12.5 ? 0 : 1;
}
