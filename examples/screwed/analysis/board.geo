// The board model: written by tqs model from board.toml and bbox.txt; do not edit.
// Built-in kernel: the top face is split along every footprint and support, the whole
// face is extruded down into the board, and each footprint is extruded into its part,
// so that board and parts share their nodes. Top face z = 0, bottom face z = -t.
// A refined copy of the model: every element size divided by refine, every count of elements
// multiplied by it (gmsh -setnumber refine 2, or this line changed).
DefineConstant[ refine = 1 ];
Mesh.MeshSizeFactor = 1 / refine;
Mesh.ElementOrder = 1;
Mesh.Algorithm = 6;              // frontal-Delaunay; 8 crashes with gmsh 4.8
Mesh.RecombineAll = 1;
Mesh.RecombinationAlgorithm = 1;
Geometry.Tolerance = 1e-6;
Mesh.SaveGroupsOfNodes = 1;       // the supports' node sets for the deck
t = 1.6;
// The board outline.
Point(1) = {0, 0, 0, 4};
Point(2) = {120, 0, 0, 4};
Point(3) = {120, 78, 0, 4};
Point(4) = {108, 90, 0, 4};
Point(5) = {0, 90, 0, 4};
Line(1) = {1, 2};
Line(2) = {2, 3};
Line(3) = {3, 4};
Line(4) = {4, 5};
Line(5) = {5, 1};
Curve Loop(1) = {1, 2, 3, 4, 5};
// part C2
Point(6) = {59.4465, 43.9587, 0, 2.5};
Point(7) = {61.1785, 44.9587, 0, 2.5};
Point(8) = {60.5535, 46.0413, 0, 2.5};
Point(9) = {58.8215, 45.0413, 0, 2.5};
Line(6) = {6, 7};
Line(7) = {7, 8};
Line(8) = {8, 9};
Line(9) = {9, 6};
Curve Loop(2) = {6, 7, 8, 9};
Plane Surface(2) = {2};
Recombine Surface {2};
// part R1
Point(10) = {99.2, 59.6, 0, 0.266667};
Point(11) = {100.8, 59.6, 0, 0.266667};
Point(12) = {100.8, 60.4, 0, 0.266667};
Point(13) = {99.2, 60.4, 0, 0.266667};
Line(10) = {10, 11};
Line(11) = {11, 12};
Line(12) = {12, 13};
Line(13) = {13, 10};
Curve Loop(3) = {10, 11, 12, 13};
Plane Surface(3) = {3};
Transfinite Curve {10, 12} = Ceil(3 * refine) + 1;
Transfinite Curve {11, 13} = Ceil(3 * refine) + 1;
Transfinite Surface {3};
Recombine Surface {3};
// part Y1
Point(14) = {106.75, 9, 0, 1.16667};
Point(15) = {106.75, 15, 0, 1.16667};
Point(16) = {103.25, 15, 0, 1.16667};
Point(17) = {103.25, 9, 0, 1.16667};
Line(14) = {14, 15};
Line(15) = {15, 16};
Line(16) = {16, 17};
Line(17) = {17, 14};
Curve Loop(4) = {14, 15, 16, 17};
Plane Surface(4) = {4};
Transfinite Curve {14, 16} = Ceil(3 * refine) + 1;
Transfinite Curve {15, 17} = Ceil(3 * refine) + 1;
Transfinite Surface {4};
Recombine Surface {4};
// part D1
Point(18) = {12.5, 58.7, 0, 0.866667};
Point(19) = {17.5, 58.7, 0, 0.866667};
Point(20) = {17.5, 61.3, 0, 0.866667};
Point(21) = {12.5, 61.3, 0, 0.866667};
Line(18) = {18, 19};
Line(19) = {19, 20};
Line(20) = {20, 21};
Line(21) = {21, 18};
Curve Loop(5) = {18, 19, 20, 21};
Plane Surface(5) = {5};
Transfinite Curve {18, 20} = Ceil(3 * refine) + 1;
Transfinite Curve {19, 21} = Ceil(3 * refine) + 1;
Transfinite Surface {5};
Recombine Surface {5};
// part U2
Point(22) = {42.5, 17, 0, 1.66667};
Point(23) = {42.5, 23, 0, 1.66667};
Point(24) = {37.5, 23, 0, 1.66667};
Point(25) = {37.5, 17, 0, 1.66667};
Line(22) = {22, 23};
Line(23) = {23, 24};
Line(24) = {24, 25};
Line(25) = {25, 22};
Curve Loop(6) = {22, 23, 24, 25};
Plane Surface(6) = {6};
Transfinite Curve {22, 24} = Ceil(3 * refine) + 1;
Transfinite Curve {23, 25} = Ceil(3 * refine) + 1;
Transfinite Surface {6};
Recombine Surface {6};
// part U1
Point(26) = {40, 36.5147, 0, 2.40001};
Point(27) = {48.4853, 45, 0, 2.40001};
Point(28) = {40, 53.4853, 0, 2.40001};
Point(29) = {31.5147, 45, 0, 2.40001};
Line(26) = {26, 27};
Line(27) = {27, 28};
Line(28) = {28, 29};
Line(29) = {29, 26};
Curve Loop(7) = {26, 27, 28, 29};
Plane Surface(7) = {7};
Transfinite Curve {26, 28} = Ceil(5 * refine) + 1;
Transfinite Curve {27, 29} = Ceil(5 * refine) + 1;
Transfinite Surface {7};
Recombine Surface {7};
// part L1
Point(30) = {81, 26, 0, 2};
Point(31) = {89, 26, 0, 2};
Point(32) = {89, 34, 0, 2};
Point(33) = {81, 34, 0, 2};
Line(30) = {30, 31};
Line(31) = {31, 32};
Line(32) = {32, 33};
Line(33) = {33, 30};
Curve Loop(8) = {30, 31, 32, 33};
Plane Surface(8) = {8};
Transfinite Curve {30, 32} = Ceil(4 * refine) + 1;
Transfinite Curve {31, 33} = Ceil(4 * refine) + 1;
Transfinite Surface {8};
Recombine Surface {8};
// part J1
Point(34) = {45, 80.5, 0, 2.33333};
Point(35) = {75, 80.5, 0, 2.33333};
Point(36) = {75, 87.5, 0, 2.33333};
Point(37) = {45, 87.5, 0, 2.33333};
Line(34) = {34, 35};
Line(35) = {35, 36};
Line(36) = {36, 37};
Line(37) = {37, 34};
Curve Loop(9) = {34, 35, 36, 37};
Plane Surface(9) = {9};
Transfinite Curve {34, 36} = Ceil(12 * refine) + 1;
Transfinite Curve {35, 37} = Ceil(3 * refine) + 1;
Transfinite Surface {9};
Recombine Surface {9};
// part C1
Point(38) = {75, 55, 0, 2.5};
Point(39) = {85, 55, 0, 2.5};
Point(40) = {85, 65, 0, 2.5};
Point(41) = {75, 65, 0, 2.5};
Line(38) = {38, 39};
Line(39) = {39, 40};
Line(40) = {40, 41};
Line(41) = {41, 38};
Curve Loop(10) = {38, 39, 40, 41};
Plane Surface(10) = {10};
Transfinite Curve {38, 40} = Ceil(4 * refine) + 1;
Transfinite Curve {39, 41} = Ceil(4 * refine) + 1;
Transfinite Surface {10};
Recombine Surface {10};
// part T1
Point(42) = {18, 18, 0, 2.33333};
Point(43) = {32, 18, 0, 2.33333};
Point(44) = {32, 32, 0, 2.33333};
Point(45) = {18, 32, 0, 2.33333};
Line(42) = {42, 43};
Line(43) = {43, 44};
Line(44) = {44, 45};
Line(45) = {45, 42};
Curve Loop(11) = {42, 43, 44, 45};
Plane Surface(11) = {11};
Transfinite Curve {42, 44} = Ceil(6 * refine) + 1;
Transfinite Curve {43, 45} = Ceil(6 * refine) + 1;
Transfinite Surface {11};
Recombine Surface {11};
// hole 1
Point(46) = {6, 6, 0, 2.5};
Point(47) = {7.6, 6, 0, 2.5};
Point(48) = {6, 7.6, 0, 2.5};
Point(49) = {4.4, 6, 0, 2.5};
Point(50) = {6, 4.4, 0, 2.5};
Circle(46) = {47, 46, 48};
Circle(47) = {48, 46, 49};
Circle(48) = {49, 46, 50};
Circle(49) = {50, 46, 47};
Curve Loop(12) = {46, 47, 48, 49};
// hole 2
Point(51) = {114, 6, 0, 2.5};
Point(52) = {115.6, 6, 0, 2.5};
Point(53) = {114, 7.6, 0, 2.5};
Point(54) = {112.4, 6, 0, 2.5};
Point(55) = {114, 4.4, 0, 2.5};
Circle(50) = {52, 51, 53};
Circle(51) = {53, 51, 54};
Circle(52) = {54, 51, 55};
Circle(53) = {55, 51, 52};
Curve Loop(13) = {50, 51, 52, 53};
// hole 3
Point(56) = {6, 84, 0, 2.5};
Point(57) = {7.6, 84, 0, 2.5};
Point(58) = {6, 85.6, 0, 2.5};
Point(59) = {4.4, 84, 0, 2.5};
Point(60) = {6, 82.4, 0, 2.5};
Circle(54) = {57, 56, 58};
Circle(55) = {58, 56, 59};
Circle(56) = {59, 56, 60};
Circle(57) = {60, 56, 57};
Curve Loop(14) = {54, 55, 56, 57};
// hole 4
Point(61) = {108, 80, 0, 2.5};
Point(62) = {109.6, 80, 0, 2.5};
Point(63) = {108, 81.6, 0, 2.5};
Point(64) = {106.4, 80, 0, 2.5};
Point(65) = {108, 78.4, 0, 2.5};
Circle(58) = {62, 61, 63};
Circle(59) = {63, 61, 64};
Circle(60) = {64, 61, 65};
Circle(61) = {65, 61, 62};
Curve Loop(15) = {58, 59, 60, 61};
// SUPPORT_1: the ring round hole 1
Point(66) = {6, 6, 0, 1.9};
Point(67) = {9.5, 6, 0, 1.9};
Point(68) = {6, 9.5, 0, 1.9};
Point(69) = {2.5, 6, 0, 1.9};
Point(70) = {6, 2.5, 0, 1.9};
Circle(62) = {67, 66, 68};
Circle(63) = {68, 66, 69};
Circle(64) = {69, 66, 70};
Circle(65) = {70, 66, 67};
Curve Loop(16) = {62, 63, 64, 65};
Plane Surface(16) = {16, 12};
Recombine Surface {16};
// SUPPORT_2: the ring round hole 2
Point(71) = {114, 6, 0, 1.9};
Point(72) = {117.5, 6, 0, 1.9};
Point(73) = {114, 9.5, 0, 1.9};
Point(74) = {110.5, 6, 0, 1.9};
Point(75) = {114, 2.5, 0, 1.9};
Circle(66) = {72, 71, 73};
Circle(67) = {73, 71, 74};
Circle(68) = {74, 71, 75};
Circle(69) = {75, 71, 72};
Curve Loop(17) = {66, 67, 68, 69};
Plane Surface(17) = {17, 13};
Recombine Surface {17};
// SUPPORT_3: the ring round hole 3
Point(76) = {6, 84, 0, 1.9};
Point(77) = {9.5, 84, 0, 1.9};
Point(78) = {6, 87.5, 0, 1.9};
Point(79) = {2.5, 84, 0, 1.9};
Point(80) = {6, 80.5, 0, 1.9};
Circle(70) = {77, 76, 78};
Circle(71) = {78, 76, 79};
Circle(72) = {79, 76, 80};
Circle(73) = {80, 76, 77};
Curve Loop(18) = {70, 71, 72, 73};
Plane Surface(18) = {18, 14};
Recombine Surface {18};
// SUPPORT_4: the ring round hole 4
Point(81) = {108, 80, 0, 1.9};
Point(82) = {111.5, 80, 0, 1.9};
Point(83) = {108, 83.5, 0, 1.9};
Point(84) = {104.5, 80, 0, 1.9};
Point(85) = {108, 76.5, 0, 1.9};
Circle(74) = {82, 81, 83};
Circle(75) = {83, 81, 84};
Circle(76) = {84, 81, 85};
Circle(77) = {85, 81, 82};
Curve Loop(19) = {74, 75, 76, 77};
Plane Surface(19) = {19, 15};
Recombine Surface {19};
// The rest of the top face.
Plane Surface(1) = {1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11, -16, -17, -18, -19};
Recombine Surface {1};
// The board: 1 layer of elements through its thickness.
ex() = Extrude {0, 0, -t} { Surface{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 18, 19}; Layers{Ceil(1 * refine)}; Recombine; };
e = 1e-4;
board() = Volume In BoundingBox {0 - e, 0 - e, -t - e, 120 + e, 90 + e, e};
Physical Volume("BOARD") = {board()};
// part C2: 1 high on the bottom side
base = ex(63);
v() = Extrude {0, 0, -1} { Surface{base}; Layers{Ceil(1 * refine)}; Recombine; };
Physical Volume("PART_C2") = {v(1)};
// part R1: 0.5 high on the bottom side
base = ex(69);
v() = Extrude {0, 0, -0.5} { Surface{base}; Layers{Ceil(1 * refine)}; Recombine; };
Physical Volume("PART_R1") = {v(1)};
// part Y1: 1.2 high on the top side
base = 4;
v() = Extrude {0, 0, 1.2} { Surface{base}; Layers{Ceil(1 * refine)}; Recombine; };
Physical Volume("PART_Y1") = {v(1)};
// part D1: 2.3 high on the top side
base = 5;
v() = Extrude {0, 0, 2.3} { Surface{base}; Layers{Ceil(1 * refine)}; Recombine; };
Physical Volume("PART_D1") = {v(1)};
// part U2: 1.5 high on the bottom side
base = ex(87);
v() = Extrude {0, 0, -1.5} { Surface{base}; Layers{Ceil(1 * refine)}; Recombine; };
Physical Volume("PART_U2") = {v(1)};
// part U1: 1.4 high on the top side
base = 7;
v() = Extrude {0, 0, 1.4} { Surface{base}; Layers{Ceil(1 * refine)}; Recombine; };
Physical Volume("PART_U1") = {v(1)};
// part L1: 5 high on the bottom side
base = ex(99);
v() = Extrude {0, 0, -5} { Surface{base}; Layers{Ceil(1 * refine)}; Recombine; };
Physical Volume("PART_L1") = {v(1)};
// part J1: 9 high on the top side
base = 9;
v() = Extrude {0, 0, 9} { Surface{base}; Layers{Ceil(2 * refine)}; Recombine; };
Physical Volume("PART_J1") = {v(1)};
// part C1: 12 high on the top side
base = 10;
v() = Extrude {0, 0, 1.5} { Surface{base}; Layers{1}; Recombine; };
Physical Volume("LEADS_C1") = {v(1)};
base = v(0);
v() = Extrude {0, 0, 10.5} { Surface{base}; Layers{Ceil(3 * refine)}; Recombine; };
Physical Volume("PART_C1") = {v(1)};
// part T1: 16 high on the top side
base = 11;
v() = Extrude {0, 0, 2} { Surface{base}; Layers{1}; Recombine; };
Physical Volume("LEADS_T1") = {v(1)};
base = v(0);
v() = Extrude {0, 0, 14} { Surface{base}; Layers{Ceil(4 * refine)}; Recombine; };
Physical Volume("PART_T1") = {v(1)};
// The supports: the clamped faces, whose nodes the deck holds.
Physical Surface("SUPPORT_1") = {ex(123)};
Physical Surface("SUPPORT_2") = {ex(133)};
Physical Surface("SUPPORT_3") = {ex(143)};
Physical Surface("SUPPORT_4") = {ex(153)};
