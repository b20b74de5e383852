// The parts of a board model, from the analysis directory's bounding-box file and part bodies.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "layout/finding.h"
#include "layout/plane_shapes.h"

namespace tqs::layout {

struct ModelPart {
  std::string refdes;
  bool bottom = false;
  double height = 0.0;
  Polygon footprint;  // counter-clockwise
  double z = 0.0;     // of the first corner: 0 on the top side, −thickness on the bottom
  // A body reaching beyond the board's edge stands on the part of its outline over the board
  // (`footprint`, cut by tqs model's checks): its whole area over that part's, the factor its
  // density is raised by so that it keeps the body's mass. 1 for a body over the board.
  double bodyScale = 1.0;
  std::string material;
  double leadHeight = 0.0;
  double leadModulus = 0.0;
  long line = 0;  // of bbox.txt
};

// Every part line of DIR/bbox.txt with its material and lead layer from DIR/part_bodies.csv
// (written by tqs placement). A line that does not give the four corners, or a part without a
// row in part_bodies.csv, is an error naming the file and the line.
std::vector<ModelPart> ReadModelParts(const std::filesystem::path& dir, Findings& findings);

}  // namespace tqs::layout
