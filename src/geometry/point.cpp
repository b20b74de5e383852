// Points, vertices, vectors and node-id keys, with their text forms.
#include "geometry/point.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "geometry/text_source.h"
#include "geometry/tolerance.h"
#include "text/text_buffer.h"

using tqs::geometry_text::ScannerSource;
using tqs::geometry_text::StreamSource;

// ---- TQS_Point ----

TQS_Point::TQS_Point() : x(0), y(0), z(0) {}
TQS_Point::TQS_Point(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
TQS_Point::~TQS_Point() = default;

TQS_Point* TQS_Point::Set(double x_, double y_, double z_) {
  x = x_;
  y = y_;
  z = z_;
  return this;
}

bool TQS_Point::IsSame(const TQS_Point* p) const {
  return tqs::IsEqual(x, p->GetX()) && tqs::IsEqual(y, p->GetY()) && tqs::IsEqual(z, p->GetZ());
}

void TQS_Point::GetVectorTo(const TQS_Point* p, TQS_Point* out) const {
  const double dx = p->GetX() - x;
  const double dy = p->GetY() - y;
  const double dz = p->GetZ() - z;
  out->Set(dx, dy, dz);
}

namespace {

struct FaceBands {
  double lo;
  double hi;
  double innerLo;
  double innerHi;
};

// h is the z of one face, the other face lies at 0; whichever is lower is `lo`.
FaceBands BandsOf(double h, double m) {
  const double lo = h > 0 ? 0 : h;
  const double hi = h > 0 ? h : 0;
  return {lo, hi, lo + m, hi - m};
}

}  // namespace

bool TQS_Point::IsInBoardCore(double h, double m) const {
  const FaceBands f = BandsOf(h, m);
  // Margins wider than half the board leave no core: every point then counts as inside.
  if (f.innerLo > f.innerHi) return true;
  return f.innerLo < z && z < f.innerHi;
}

std::optional<tqs::BoardSide> TQS_Point::FaceOf(double h, double m) const {
  const FaceBands f = BandsOf(h, m);
  // The lower face is tested first, so where the two bands overlap the answer is the bottom.
  if (tqs::IsEqual(z, f.lo) || tqs::IsEqual(z, f.innerLo) || (f.lo < z && z < f.innerLo)) {
    return tqs::BoardSide::Bottom;
  }
  if (tqs::IsEqual(z, f.hi) || tqs::IsEqual(z, f.innerHi) || (f.innerHi < z && z < f.hi)) {
    return tqs::BoardSide::Top;
  }
  return std::nullopt;
}

int TQS_Point::GetBoardFace(double h, double m) const {
  const std::optional<tqs::BoardSide> face = FaceOf(h, m);
  return face ? tqs::SideNumber(*face) : 0;
}

// ---- TQS_Vertex ----

TQS_Vertex::TQS_Vertex() : ID(0) {}
TQS_Vertex::TQS_Vertex(int id, double x_, double y_, double z_) : TQS_Point(x_, y_, z_), ID(id) {}
TQS_Vertex::~TQS_Vertex() = default;

unsigned TQS_Vertex::hash() const { return static_cast<unsigned>(ID); }

int TQS_Vertex::isEqual(const ZNS_Obj* other) const {
  const auto* v = dynamic_cast<const TQS_Vertex*>(other);
  return v != nullptr && v->ID == ID;
}

// ---- TQS_Vector ----

TQS_Vector::TQS_Vector() = default;
TQS_Vector::TQS_Vector(double x_, double y_, double z_) : TQS_Vertex(0, x_, y_, z_) {}
TQS_Vector::TQS_Vector(const TQS_Vertex& v) : TQS_Vertex(v) {}
TQS_Vector::TQS_Vector(const TQS_Vector& other) = default;
TQS_Vector& TQS_Vector::operator=(const TQS_Vector& other) = default;
TQS_Vector::~TQS_Vector() = default;

TQS_Point* TQS_Vector::Set(double x_, double y_, double z_) {
  ID = 0;
  return TQS_Point::Set(x_, y_, z_);
}

double TQS_Vector::Dot(const TQS_Point* p) const {
  return x * p->GetX() + y * p->GetY() + z * p->GetZ();
}

void TQS_Vector::Cross(const TQS_Point* a, const TQS_Point* b) {
  // b x a, not a x b: the orientation of every plane rests on this order.
  const double cx = b->GetY() * a->GetZ() - b->GetZ() * a->GetY();
  const double cy = b->GetZ() * a->GetX() - b->GetX() * a->GetZ();
  const double cz = b->GetX() * a->GetY() - b->GetY() * a->GetX();
  x = cx;
  y = cy;
  z = cz;
}

// A zero-length vector is divided by its zero length all the same: it becomes NaN in every
// coordinate, which every later IsEqual and comparison treats as unequal.
void TQS_Vector::Normalize() {
  const double length = std::sqrt(x * x + y * y + z * z);
  x /= length;
  y /= length;
  z /= length;
}

void TQS_Vector::Negate() {
  x = -x;
  y = -y;
  z = -z;
}

// ---- Node-id keys ----

TQS_VertexID::TQS_VertexID(int id) : ID(id) {}
TQS_VertexID::~TQS_VertexID() = default;
unsigned TQS_VertexID::hash() const { return static_cast<unsigned>(ID); }
int TQS_VertexID::isEqual(const ZNS_Obj* other) const {
  const auto* v = dynamic_cast<const TQS_VertexID*>(other);
  return v != nullptr && v->ID == ID;
}
double TQS_VertexID::GetValue() const { return static_cast<double>(ID); }

TQS_VertexComp::TQS_VertexComp(int id) : ID(id) {}
// The set only refers to the components; they belong to the solver.
TQS_VertexComp::~TQS_VertexComp() { mComps.clear(); }
unsigned TQS_VertexComp::hash() const { return static_cast<unsigned>(ID); }
int TQS_VertexComp::isEqual(const ZNS_Obj* other) const {
  const auto* v = dynamic_cast<const TQS_VertexComp*>(other);
  return v != nullptr && v->ID == ID;
}

// ---- Text forms ----

namespace {

// "(x, y, z)" with any one separator character between the numbers, or three bare numbers.
// Coordinates are stored as they are read, bypassing the virtual Set so that a vector keeps its
// id, and a field that fails leaves the rest as they were.
template <typename Source>
bool ReadPointFrom(Source& in, TQS_Point& p) {
  double c[3] = {p.GetX(), p.GetY(), p.GetZ()};
  auto store = [&] { p.TQS_Point::Set(c[0], c[1], c[2]); };
  const std::optional<char> open = in.Char();
  if (!open) return false;
  const bool bracketed = *open == '(';
  if (!bracketed) in.Unget();
  for (int i = 0; i < 3; ++i) {
    const std::optional<double> v = in.Double();
    if (!v) {
      store();
      return false;
    }
    c[i] = *v;
    // The separator after x and y, and the closing character after z.
    if (bracketed && !in.Char()) {
      store();
      return false;
    }
  }
  store();
  return true;
}

template <typename Source>
bool ReadVertexFrom(Source& in, TQS_Vertex& v) {
  const std::optional<int> id = in.Int();
  if (!id) return false;
  v.TQS_Vertex::Set(*id, v.GetX(), v.GetY(), v.GetZ());
  return ReadPointFrom(in, v);
}

}  // namespace

std::istream& operator>>(std::istream& in, TQS_Point& p) {
  StreamSource source(in);
  ReadPointFrom(source, p);
  return in;
}

std::istream& operator>>(std::istream& in, TQS_Vertex& v) {
  StreamSource source(in);
  ReadVertexFrom(source, v);
  return in;
}

namespace {

// The one spelling of both text outputs, a stream and a text buffer.
template <typename Out>
Out& WritePoint(Out& out, const TQS_Point& p) {
  out << '(' << p.GetX() << ", " << p.GetY() << ", " << p.GetZ() << ')';
  return out;
}

template <typename Out>
Out& WriteVertex(Out& out, const TQS_Vertex& v) {
  out << '[' << v.GetID() << ", ";
  WritePoint(out, v) << ']';
  return out;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const TQS_Point& p) { return WritePoint(out, p); }
std::ostream& operator<<(std::ostream& out, const TQS_Vertex& v) { return WriteVertex(out, v); }
tqs::TextBuffer& operator<<(tqs::TextBuffer& out, const TQS_Point& p) { return WritePoint(out, p); }
tqs::TextBuffer& operator<<(tqs::TextBuffer& out, const TQS_Vertex& v) {
  return WriteVertex(out, v);
}

namespace tqs {

bool ReadPoint(TextScanner& in, TQS_Point& p) {
  ScannerSource source(in);
  return ReadPointFrom(source, p);
}

bool ReadVertex(TextScanner& in, TQS_Vertex& v) {
  ScannerSource source(in);
  return ReadVertexFrom(source, v);
}

}  // namespace tqs
