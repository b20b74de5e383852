// TQS_Component's model: reading its bounding-box line and its COB and COE boxes.
#include "geometry/component.h"

#include <algorithm>
#include <istream>
#include <string_view>
#include <utility>

#include "geometry/text_source.h"
#include "geometry/tolerance.h"
#include "text/strings.h"

using tqs::geometry_text::ScannerSource;
using tqs::geometry_text::StreamSource;

TQS_Component::TQS_Component()
    : Refdes{},
      FPartNum{},
      VPartNum{},
      Side(tqs::BoardSide::Top),
      CompHeight(0),
      a(0),
      b(0),
      A(0),
      B(0),
      mFP(0),
      mITHS(0) {}

int TQS_Component::isEqual(const ZNS_Obj* other) const {
  const auto* c = dynamic_cast<const TQS_Component*>(other);
  return c != nullptr && ZN_strcmp(Refdes, c->Refdes) == 0;
}

namespace {

// A word longer than the field keeps its first 49 characters; the rest of it is already consumed.
void CopyWord(std::string_view word, char (&field)[TQS_Component::kFieldSize]) {
  const std::size_t n = std::min(word.size(), sizeof field - 1);
  std::copy_n(word.data(), n, field);
  field[n] = '\0';
}

}  // namespace

// Reads the fields of one bounding-box line in order and stops at the first that fails, as a
// stream would: the fields after it keep their values. The COB is derived from whatever was read.
template <typename Source>
TQS_Component::LineField TQS_Component::ReadFrom(Source& in) {
  auto readAll = [&] {
    for (auto [field, name] :
         {std::pair{&Refdes, LineField::Refdes}, std::pair{&FPartNum, LineField::FPartNum},
          std::pair{&VPartNum, LineField::VPartNum}}) {
      const std::optional<std::string_view> w = in.Word();
      if (!w) return name;
      CopyWord(*w, *field);
    }
    const std::optional<double> iths = in.Double();
    if (!iths) return LineField::ITHS;
    mITHS = *iths;
    const std::optional<std::string_view> sideWord = in.Word();
    if (!sideWord) return LineField::Side;
    Side = *sideWord == "Bottom" ? tqs::BoardSide::Bottom : tqs::BoardSide::Top;
    const std::optional<double> height = in.Double();
    if (!height) return LineField::Height;
    CompHeight = *height;
    int corner = static_cast<int>(LineField::Corner1);
    for (TQS_Point& point : mCOB) {
      if (!in.Point(point)) return static_cast<LineField>(corner);
      ++corner;
    }
    return LineField::None;
  };
  const LineField stopped = readAll();
  CalculateCOB();
  for (int i = 0; i < 4; ++i) mCOE[i] = mCOB[i];
  return stopped;
}

bool TQS_Component::Read(tqs::TextScanner& in, LineField* stopped) {
  ScannerSource source(in);
  const LineField field = ReadFrom(source);
  if (stopped != nullptr) *stopped = field;
  return field == LineField::None;
}

std::istream& operator>>(std::istream& in, TQS_Component* c) {
  StreamSource source(in);
  c->ReadFrom(source);
  return in;
}

namespace {

TQS_BBox BoxOf(const TQS_Point (&corners)[4]) {
  TQS_BBox box;
  box.minX = box.maxX = corners[0].GetX();
  box.minY = box.maxY = corners[0].GetY();
  for (int i = 1; i < 4; ++i) {
    box.minX = std::min(box.minX, corners[i].GetX());
    box.maxX = std::max(box.maxX, corners[i].GetX());
    box.minY = std::min(box.minY, corners[i].GetY());
    box.maxY = std::max(box.maxY, corners[i].GetY());
  }
  return box;
}

}  // namespace

void TQS_Component::CalculateCOB() {
  mCOB_BB = BoxOf(mCOB);
  a = mCOB_BB.maxX - mCOB_BB.minX;
  b = mCOB_BB.maxY - mCOB_BB.minY;
  mBB_mid.Set((mCOB_BB.maxX + mCOB_BB.minX) / 2, (mCOB_BB.maxY + mCOB_BB.minY) / 2, mCOB[0].GetZ());
}

void TQS_Component::CalculateCOE(double com) {
  const double grownA = a * com / 100;
  // Recomputed only when the growth changes: the transition analysis calls this again for every
  // check of a component. A zero growth on a fresh component therefore leaves the COE box empty.
  if (tqs::IsEqual(A, grownA)) return;
  A = grownA;
  B = b + A - a;
  for (int i = 0; i < 4; ++i) CalculateCOEPoint(i);
  mCOE_BB = BoxOf(mCOE);
}

void TQS_Component::CalculateCOEPoint(int i) {
  double px = mCOB[i].GetX();
  double py = mCOB[i].GetY();
  if (tqs::IsEqual(px, mCOB_BB.minX)) px -= A / 2;
  if (tqs::IsEqual(px, mCOB_BB.maxX)) px += A / 2;
  if (tqs::IsEqual(py, mCOB_BB.minY)) py -= B / 2;
  if (tqs::IsEqual(py, mCOB_BB.maxY)) py += B / 2;
  mCOE[i].Set(px, py, mCOB[i].GetZ());
}

bool TQS_Component::IsInCOB(const TQS_Point* p) const {
  return tqs::StrictlyInside(mCOB_BB, p->GetX(), p->GetY());
}

bool TQS_Component::IsInCOE(const TQS_Point* p) const {
  return tqs::StrictlyInside(mCOE_BB, p->GetX(), p->GetY());
}
