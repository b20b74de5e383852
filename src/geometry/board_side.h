// BoardSide: the two faces of the board, on which parts are mounted and mesh nodes lie.
#pragma once

namespace tqs {

// The top face is z = 0, the bottom face z = -thickness. The numbers are those the logs and
// the legacy interfaces use for a side.
enum class BoardSide { Top = 1, Bottom = 2 };

constexpr int SideNumber(BoardSide side) { return static_cast<int>(side); }

}  // namespace tqs
