// The fine mesh's displacements brought to the coarse mesh's top face nodes.
#include "converge/face_sampling.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using tqs::converge::FaceInterpolation;
using tqs::converge::ShapeAt;
using tqs::converge::TopFaceNodes;

// A 3 x 3 grid of unit spacing on the top face, and one node under it.
const std::vector<TQS_NodePosition> kFine = {
    {1, 0, 0, 0}, {2, 1, 0, 0}, {3, 2, 0, 0}, {4, 0, 1, 0}, {5, 1, 1, 0},
    {6, 2, 1, 0}, {7, 0, 2, 0}, {8, 1, 2, 0}, {9, 2, 2, 0}, {10, 0.5, 0.5, -1.6}};

TEST(FaceSampling, KeepsTheTopFaceWithinTheTolerance) {
  const auto face = TopFaceNodes({{1, 0, 0, 0.00005}, {2, 0, 0, -0.0002}, {3, 1, 1, -1.6}}, 1e-4);
  ASSERT_EQ(face.size(), 1u);
  EXPECT_EQ(face[0].id, 1);
}

TEST(FaceSampling, TakesACoincidentNodeAloneAndWeighsTheFourNearestOtherwise) {
  const std::vector<TQS_NodePosition> targets = {
      {100, 1, 1, 0}, {101, 0.5, 0.5, 0}, {102, 0.25, 0, 0}};
  const FaceInterpolation interpolation(TopFaceNodes(kFine, 1e-4), targets, 1e-4);
  // dz = node id; dx = 1 everywhere; node 2 not in the mode, so at rest.
  std::vector<TQS_NodeDisplacement> mode;
  for (const int id : {1, 3, 4, 5, 6, 7, 8, 9, 10}) mode.push_back({id, 1, 0, double(id)});
  const auto shape = interpolation.Sample(mode);
  ASSERT_EQ(shape.size(), 3u);
  // On node 5.
  EXPECT_DOUBLE_EQ(shape[0][2], 5);
  EXPECT_DOUBLE_EQ(shape[0][0], 1);
  // The centre of nodes 1, 2, 4, 5, all at the same distance: the mean of 1, 0 (at rest), 4, 5.
  EXPECT_DOUBLE_EQ(shape[1][2], 2.5);
  EXPECT_DOUBLE_EQ(shape[1][0], 0.75);
  // (0.25, 0): 1/d^2 weights of nodes 1 (d 0.25), 2 (d 0.75), 4 and 5 (d^2 1.0625 and 1.5625).
  const double w1 = 16, w2 = 1 / 0.5625, w4 = 1 / 1.0625, w5 = 1 / 1.5625;
  EXPECT_NEAR(shape[2][2], (w1 * 1 + w4 * 4 + w5 * 5) / (w1 + w2 + w4 + w5), 1e-12);

  const auto direct = ShapeAt({{5, 1, 1, 0}, {2, 1, 0, 0}}, mode);
  EXPECT_DOUBLE_EQ(direct[0][2], 5);
  EXPECT_DOUBLE_EQ(direct[1][2], 0);
}

}  // namespace
