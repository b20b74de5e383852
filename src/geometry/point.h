// Points, mesh vertices, vectors and node-id keys: the geometric value types of both analyses.
#pragma once

#include <iosfwd>
#include <optional>

#include "geometry/board_side.h"
#include "tqsolver/collections.h"

namespace tqs {
class TextBuffer;
}  // namespace tqs

class TQS_Point : public ZNS_Obj {
 public:
  TQS_Point();
  TQS_Point(double x, double y, double z);
  TQS_Point(const TQS_Point& other) = default;
  TQS_Point& operator=(const TQS_Point& other) = default;
  ~TQS_Point() override;

  virtual TQS_Point* Set(double x, double y, double z);
  // Plain reads, defined here, so that they cost no call at all: the node traversal reads them
  // millions of times. No point type stores its coordinates otherwise.
  double GetX() const { return x; }
  double GetY() const { return y; }
  double GetZ() const { return z; }

  // Each coordinate equal by tqs::IsEqual, tested x, y, z and stopping at the first miss.
  bool IsSame(const TQS_Point* p) const;
  // out = p - this, computed before out is written (out may be this object).
  void GetVectorTo(const TQS_Point* p, TQS_Point* out) const;
  // Strictly between the two faces, away from each by the margin m (h: z of the lower face).
  bool IsInBoardCore(double h, double m) const;
  // The face band the point lies in: the lower (bottom) face is tested first. None elsewhere.
  std::optional<tqs::BoardSide> FaceOf(double h, double m) const;
  // The same as the side's number, 2 or 1, and 0 elsewhere.
  int GetBoardFace(double h, double m) const;

 protected:
  double x;
  double y;
  double z;

  friend std::istream& operator>>(std::istream& in, TQS_Point& p);
};

// A point with the node id of the finite-element model; equality and hash are by id alone.
class TQS_Vertex : public TQS_Point {
 public:
  TQS_Vertex();
  TQS_Vertex(int id, double x, double y, double z);
  TQS_Vertex(const TQS_Vertex& other) = default;
  TQS_Vertex& operator=(const TQS_Vertex& other) = default;
  ~TQS_Vertex() override;

  unsigned hash() const override;
  int isEqual(const ZNS_Obj* other) const override;

  // Stores the id, then the coordinates as TQS_Point::Set itself does (never the virtual slot),
  // so a vector keeps the id just stored. Defined here, as the traversal copies vertices often.
  TQS_Vertex* Set(int id, double x_, double y_, double z_) {
    ID = id;
    x = x_;
    y = y_;
    z = z_;
    return this;
  }
  using TQS_Point::Set;
  // Copies v's id and coordinates through the four-value Set.
  void Set(const TQS_Vertex* v) { Set(v->ID, v->x, v->y, v->z); }

  int GetID() const { return ID; }

 protected:
  int ID;

  friend std::istream& operator>>(std::istream& in, TQS_Vertex& v);
};

// A vertex used as a direction or displacement.
class TQS_Vector : public TQS_Vertex {
 public:
  TQS_Vector();
  TQS_Vector(double x, double y, double z);
  TQS_Vector(const TQS_Vertex& v);  // NOLINT: copies id and coordinates, as a vertex converts
  TQS_Vector(const TQS_Vector& other);
  TQS_Vector& operator=(const TQS_Vector& other);
  ~TQS_Vector() override;

  // Clears the id, then stores the coordinates.
  TQS_Point* Set(double x, double y, double z) override;
  using TQS_Vertex::Set;

  double Dot(const TQS_Point* p) const;
  // this = b x a: the second argument crossed with the first.
  void Cross(const TQS_Point* a, const TQS_Point* b);
  // Divides by the length without a test: a zero vector becomes NaN in every coordinate.
  void Normalize();
  void Negate();
};

// Key object for a node id in a ZNS_Dictionary.
class TQS_VertexID : public ZNS_Obj {
 public:
  explicit TQS_VertexID(int id);
  ~TQS_VertexID() override;
  unsigned hash() const override;
  int isEqual(const ZNS_Obj* other) const override;
  virtual double GetValue() const;

 private:
  int ID;
};

// A node id with a set of components (not owned by the set).
class TQS_VertexComp : public ZNS_Obj {
 public:
  explicit TQS_VertexComp(int id);
  ~TQS_VertexComp() override;
  unsigned hash() const override;
  int isEqual(const ZNS_Obj* other) const override;
  ZNS_Set& Components() { return mComps; }

 private:
  int ID;
  ZNS_Set mComps;
};

// Text forms: a point reads as "(x, y, z)" (any single separator characters) or as three numbers;
// a vertex as an id followed by a point. Writing gives "(x, y, z)" and "[id, (x, y, z)]"; a vector
// or vertex is written in the point form only through a TQS_Point reference.
std::istream& operator>>(std::istream& in, TQS_Point& p);
std::istream& operator>>(std::istream& in, TQS_Vertex& v);
std::ostream& operator<<(std::ostream& out, const TQS_Point& p);
std::ostream& operator<<(std::ostream& out, const TQS_Vertex& v);
tqs::TextBuffer& operator<<(tqs::TextBuffer& out, const TQS_Point& p);
tqs::TextBuffer& operator<<(tqs::TextBuffer& out, const TQS_Vertex& v);

namespace tqs {
class TextScanner;
// The same text forms read through the system's scanner (the fast path of the readers); false
// when the text does not hold the form. On failure the target keeps what it could read.
bool ReadPoint(TextScanner& in, TQS_Point& p);
bool ReadVertex(TextScanner& in, TQS_Vertex& v);
}  // namespace tqs
