// TQS_Component::WriteSMAPartData: one part's block of the stress part data log.
#include <iomanip>
#include <ostream>

#include "geometry/component.h"

void TQS_Component::WriteSMAPartData(std::ostream& out) const {
  out << "================================================\n"
      << "FPartNum: " << FPartNum << "   VPartNum: " << VPartNum << "     Refdes: " << Refdes
      << "\n"
      << "CompHeight: " << CompHeight << "  Side: " << Side << "\n"
      << "==== COB/COE data:  ====\n"
      << "mCOB_BB:  min(" << mCOB_BB.minX << ", " << mCOB_BB.minY << ")  max(" << mCOB_BB.maxX
      << ", " << mCOB_BB.maxY << ")\n"
      << "mCOB points:\n";
  for (const TQS_Point& corner : mCOB) out << "   " << corner << "\n";
  out << "==== Failure status: ====\n"
      << "mFP: " << mFP << "\n"
      << "==== SMA Data: ====\n"
      << "STHS1|c: " << STHS1 << "  STHS2|c: " << STHS2 << "  STHS3|c: " << STHS3 << "\n"
      << "mITHS: " << mITHS << "\n"
      << "\n"
      << "SFID:  NodeID  MaxAST       NormMaxAST\n"
      << "-----  ------  -----------  -----------\n";
  for (int s = 0; s <= mLastSFID; ++s) {
    const TQS_SFStress& record = mSFStress[s];
    if (record.MaxAST == 0) continue;
    out << std::setw(4) << s << ":  " << std::setw(6) << record.NodeID << "  " << std::setw(11)
        << record.MaxAST << "  " << std::setw(11) << record.NormMaxAST
        << "    STHS[1,2,3]cu: " << record.STHS1cu << " " << record.STHS2cu << " " << record.STHS3cu
        << "\n";
  }
  out << "\n\n";
}
