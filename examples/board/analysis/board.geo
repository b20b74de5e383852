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
Point(2) = {100, 0, 0, 4};
Point(3) = {100, 80, 0, 4};
Point(4) = {0, 80, 0, 4};
Line(1) = {1, 2};
Line(2) = {2, 3};
Line(3) = {3, 4};
Line(4) = {4, 1};
Curve Loop(1) = {1, 2, 3, 4};
// part R1
Point(5) = {46, 24, 0, 0.666667};
Point(6) = {50, 24, 0, 0.666667};
Point(7) = {50, 26, 0, 0.666667};
Point(8) = {46, 26, 0, 0.666667};
Line(5) = {5, 6};
Line(6) = {6, 7};
Line(7) = {7, 8};
Line(8) = {8, 5};
Curve Loop(2) = {5, 6, 7, 8};
Plane Surface(2) = {2};
Transfinite Curve {5, 7} = Ceil(3 * refine) + 1;
Transfinite Curve {6, 8} = Ceil(3 * refine) + 1;
Transfinite Surface {2};
Recombine Surface {2};
// part C2
Point(9) = {48, 53, 0, 0.666667};
Point(10) = {52, 53, 0, 0.666667};
Point(11) = {52, 55, 0, 0.666667};
Point(12) = {48, 55, 0, 0.666667};
Line(9) = {9, 10};
Line(10) = {10, 11};
Line(11) = {11, 12};
Line(12) = {12, 9};
Curve Loop(3) = {9, 10, 11, 12};
Plane Surface(3) = {3};
Transfinite Curve {9, 11} = Ceil(3 * refine) + 1;
Transfinite Curve {10, 12} = Ceil(3 * refine) + 1;
Transfinite Surface {3};
Recombine Surface {3};
// part C4
Point(13) = {48, 12, 0, 0.666667};
Point(14) = {52, 12, 0, 0.666667};
Point(15) = {52, 14, 0, 0.666667};
Point(16) = {48, 14, 0, 0.666667};
Line(13) = {13, 14};
Line(14) = {14, 15};
Line(15) = {15, 16};
Line(16) = {16, 13};
Curve Loop(4) = {13, 14, 15, 16};
Plane Surface(4) = {4};
Transfinite Curve {13, 15} = Ceil(3 * refine) + 1;
Transfinite Curve {14, 16} = Ceil(3 * refine) + 1;
Transfinite Surface {4};
Recombine Surface {4};
// part R2
Point(17) = {48, 1.5, 0, 0.533333};
Point(18) = {51.2, 1.5, 0, 0.533333};
Point(19) = {51.2, 3.1, 0, 0.533333};
Point(20) = {48, 3.1, 0, 0.533333};
Line(17) = {17, 18};
Line(18) = {18, 19};
Line(19) = {19, 20};
Line(20) = {20, 17};
Curve Loop(5) = {17, 18, 19, 20};
Plane Surface(5) = {5};
Transfinite Curve {17, 19} = Ceil(3 * refine) + 1;
Transfinite Curve {18, 20} = Ceil(3 * refine) + 1;
Transfinite Surface {5};
Recombine Surface {5};
// part Y1
Point(21) = {84, 70, 0, 1.16667};
Point(22) = {90, 70, 0, 1.16667};
Point(23) = {90, 73.5, 0, 1.16667};
Point(24) = {84, 73.5, 0, 1.16667};
Line(21) = {21, 22};
Line(22) = {22, 23};
Line(23) = {23, 24};
Line(24) = {24, 21};
Curve Loop(6) = {21, 22, 23, 24};
Plane Surface(6) = {6};
Transfinite Curve {21, 23} = Ceil(3 * refine) + 1;
Transfinite Curve {22, 24} = Ceil(3 * refine) + 1;
Transfinite Surface {6};
Recombine Surface {6};
// part D1
Point(25) = {6, 35, 0, 0.866667};
Point(26) = {11, 35, 0, 0.866667};
Point(27) = {11, 37.6, 0, 0.866667};
Point(28) = {6, 37.6, 0, 0.866667};
Line(25) = {25, 26};
Line(26) = {26, 27};
Line(27) = {27, 28};
Line(28) = {28, 25};
Curve Loop(7) = {25, 26, 27, 28};
Plane Surface(7) = {7};
Transfinite Curve {25, 27} = Ceil(3 * refine) + 1;
Transfinite Curve {26, 28} = Ceil(3 * refine) + 1;
Transfinite Surface {7};
Recombine Surface {7};
// part U4
Point(29) = {86, 10, 0, 2.33333};
Point(30) = {93, 10, 0, 2.33333};
Point(31) = {93, 17, 0, 2.33333};
Point(32) = {86, 17, 0, 2.33333};
Line(29) = {29, 30};
Line(30) = {30, 31};
Line(31) = {31, 32};
Line(32) = {32, 29};
Curve Loop(8) = {29, 30, 31, 32};
Plane Surface(8) = {8};
Transfinite Curve {29, 31} = Ceil(3 * refine) + 1;
Transfinite Curve {30, 32} = Ceil(3 * refine) + 1;
Transfinite Surface {8};
Recombine Surface {8};
// part U3
Point(33) = {30, 36, 0, 1.66667};
Point(34) = {36, 36, 0, 1.66667};
Point(35) = {36, 41, 0, 1.66667};
Point(36) = {30, 41, 0, 1.66667};
Line(33) = {33, 34};
Line(34) = {34, 35};
Line(35) = {35, 36};
Line(36) = {36, 33};
Curve Loop(9) = {33, 34, 35, 36};
Plane Surface(9) = {9};
Transfinite Curve {33, 35} = Ceil(3 * refine) + 1;
Transfinite Curve {34, 36} = Ceil(3 * refine) + 1;
Transfinite Surface {9};
Recombine Surface {9};
// part U2
Point(37) = {15, 50, 0, 2.4};
Point(38) = {27, 50, 0, 2.4};
Point(39) = {27, 62, 0, 2.4};
Point(40) = {15, 62, 0, 2.4};
Line(37) = {37, 38};
Line(38) = {38, 39};
Line(39) = {39, 40};
Line(40) = {40, 37};
Curve Loop(10) = {37, 38, 39, 40};
Plane Surface(10) = {10};
Transfinite Curve {37, 39} = Ceil(5 * refine) + 1;
Transfinite Curve {38, 40} = Ceil(5 * refine) + 1;
Transfinite Surface {10};
Recombine Surface {10};
// part T1
Point(41) = {64, 46, 0, 2.33333};
Point(42) = {78, 46, 0, 2.33333};
Point(43) = {78, 60, 0, 2.33333};
Point(44) = {64, 60, 0, 2.33333};
Line(41) = {41, 42};
Line(42) = {42, 43};
Line(43) = {43, 44};
Line(44) = {44, 41};
Curve Loop(11) = {41, 42, 43, 44};
Plane Surface(11) = {11};
Transfinite Curve {41, 43} = Ceil(6 * refine) + 1;
Transfinite Curve {42, 44} = Ceil(6 * refine) + 1;
Transfinite Surface {11};
Recombine Surface {11};
// part C1
Point(45) = {20, 20, 0, 2.5};
Point(46) = {30, 20, 0, 2.5};
Point(47) = {30, 30, 0, 2.5};
Point(48) = {20, 30, 0, 2.5};
Line(45) = {45, 46};
Line(46) = {46, 47};
Line(47) = {47, 48};
Line(48) = {48, 45};
Curve Loop(12) = {45, 46, 47, 48};
Plane Surface(12) = {12};
Transfinite Curve {45, 47} = Ceil(4 * refine) + 1;
Transfinite Curve {46, 48} = Ceil(4 * refine) + 1;
Transfinite Surface {12};
Recombine Surface {12};
// part J1
Point(49) = {35, 72, 0, 2.33333};
Point(50) = {65, 72, 0, 2.33333};
Point(51) = {65, 79, 0, 2.33333};
Point(52) = {35, 79, 0, 2.33333};
Line(49) = {49, 50};
Line(50) = {50, 51};
Line(51) = {51, 52};
Line(52) = {52, 49};
Curve Loop(13) = {49, 50, 51, 52};
Plane Surface(13) = {13};
Transfinite Curve {49, 51} = Ceil(12 * refine) + 1;
Transfinite Curve {50, 52} = Ceil(3 * refine) + 1;
Transfinite Surface {13};
Recombine Surface {13};
// part L1
Point(53) = {70, 15, 0, 2};
Point(54) = {78, 15, 0, 2};
Point(55) = {78, 23, 0, 2};
Point(56) = {70, 23, 0, 2};
Line(53) = {53, 54};
Line(54) = {54, 55};
Line(55) = {55, 56};
Line(56) = {56, 53};
Curve Loop(14) = {53, 54, 55, 56};
Plane Surface(14) = {14};
Transfinite Curve {53, 55} = Ceil(4 * refine) + 1;
Transfinite Curve {54, 56} = Ceil(4 * refine) + 1;
Transfinite Surface {14};
Recombine Surface {14};
// part U1
Point(57) = {41.5, 31.5, 0, 2.42857};
Point(58) = {58.5, 31.5, 0, 2.42857};
Point(59) = {58.5, 48.5, 0, 2.42857};
Point(60) = {41.5, 48.5, 0, 2.42857};
Line(57) = {57, 58};
Line(58) = {58, 59};
Line(59) = {59, 60};
Line(60) = {60, 57};
Curve Loop(15) = {57, 58, 59, 60};
Plane Surface(15) = {15};
Transfinite Curve {57, 59} = Ceil(7 * refine) + 1;
Transfinite Curve {58, 60} = Ceil(7 * refine) + 1;
Transfinite Surface {15};
Recombine Surface {15};
// SUPPORT_1
Point(61) = {2, 2, 0, 2};
Point(62) = {8, 2, 0, 2};
Point(63) = {8, 8, 0, 2};
Point(64) = {2, 8, 0, 2};
Line(61) = {61, 62};
Line(62) = {62, 63};
Line(63) = {63, 64};
Line(64) = {64, 61};
Curve Loop(16) = {61, 62, 63, 64};
Plane Surface(16) = {16};
Transfinite Curve {61, 63} = Ceil(3 * refine) + 1;
Transfinite Curve {62, 64} = Ceil(3 * refine) + 1;
Transfinite Surface {16};
Recombine Surface {16};
// SUPPORT_2
Point(65) = {92, 2, 0, 2};
Point(66) = {98, 2, 0, 2};
Point(67) = {98, 8, 0, 2};
Point(68) = {92, 8, 0, 2};
Line(65) = {65, 66};
Line(66) = {66, 67};
Line(67) = {67, 68};
Line(68) = {68, 65};
Curve Loop(17) = {65, 66, 67, 68};
Plane Surface(17) = {17};
Transfinite Curve {65, 67} = Ceil(3 * refine) + 1;
Transfinite Curve {66, 68} = Ceil(3 * refine) + 1;
Transfinite Surface {17};
Recombine Surface {17};
// SUPPORT_3
Point(69) = {2, 72, 0, 2};
Point(70) = {8, 72, 0, 2};
Point(71) = {8, 78, 0, 2};
Point(72) = {2, 78, 0, 2};
Line(69) = {69, 70};
Line(70) = {70, 71};
Line(71) = {71, 72};
Line(72) = {72, 69};
Curve Loop(18) = {69, 70, 71, 72};
Plane Surface(18) = {18};
Transfinite Curve {69, 71} = Ceil(3 * refine) + 1;
Transfinite Curve {70, 72} = Ceil(3 * refine) + 1;
Transfinite Surface {18};
Recombine Surface {18};
// SUPPORT_4
Point(73) = {92, 72, 0, 2};
Point(74) = {98, 72, 0, 2};
Point(75) = {98, 78, 0, 2};
Point(76) = {92, 78, 0, 2};
Line(73) = {73, 74};
Line(74) = {74, 75};
Line(75) = {75, 76};
Line(76) = {76, 73};
Curve Loop(19) = {73, 74, 75, 76};
Plane Surface(19) = {19};
Transfinite Curve {73, 75} = Ceil(3 * refine) + 1;
Transfinite Curve {74, 76} = Ceil(3 * refine) + 1;
Transfinite Surface {19};
Recombine Surface {19};
// The rest of the top face.
Plane Surface(1) = {1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11, -12, -13, -14, -15, -16, -17, -18, -19};
Recombine Surface {1};
// The board: 1 layer of elements through its thickness.
ex() = Extrude {0, 0, -t} { Surface{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}; Layers{Ceil(1 * refine)}; Recombine; };
e = 1e-4;
board() = Volume In BoundingBox {0 - e, 0 - e, -t - e, 100 + e, 80 + e, e};
Physical Volume("BOARD") = {board()};
// part R1: 0.6 high on the top side
base = 2;
v() = Extrude {0, 0, 0.6} { Surface{base}; Layers{Ceil(1 * refine)}; Recombine; };
Physical Volume("PART_R1") = {v(1)};
// part C2: 1 high on the top side
base = 3;
v() = Extrude {0, 0, 1} { Surface{base}; Layers{Ceil(1 * refine)}; Recombine; };
Physical Volume("PART_C2") = {v(1)};
// part C4: 1 high on the bottom side
base = ex(90);
v() = Extrude {0, 0, -1} { Surface{base}; Layers{Ceil(1 * refine)}; Recombine; };
Physical Volume("PART_C4") = {v(1)};
// part R2: 0.6 high on the bottom side
base = ex(96);
v() = Extrude {0, 0, -0.6} { Surface{base}; Layers{Ceil(1 * refine)}; Recombine; };
Physical Volume("PART_R2") = {v(1)};
// part Y1: 1.2 high on the top side
base = 6;
v() = Extrude {0, 0, 1.2} { Surface{base}; Layers{Ceil(1 * refine)}; Recombine; };
Physical Volume("PART_Y1") = {v(1)};
// part D1: 2.3 high on the top side
base = 7;
v() = Extrude {0, 0, 2.3} { Surface{base}; Layers{Ceil(1 * refine)}; Recombine; };
Physical Volume("PART_D1") = {v(1)};
// part U4: 1.2 high on the bottom side
base = ex(114);
v() = Extrude {0, 0, -1.2} { Surface{base}; Layers{Ceil(1 * refine)}; Recombine; };
Physical Volume("PART_U4") = {v(1)};
// part U3: 1.5 high on the bottom side
base = ex(120);
v() = Extrude {0, 0, -1.5} { Surface{base}; Layers{Ceil(1 * refine)}; Recombine; };
Physical Volume("PART_U3") = {v(1)};
// part U2: 1.4 high on the top side
base = 10;
v() = Extrude {0, 0, 1.4} { Surface{base}; Layers{Ceil(1 * refine)}; Recombine; };
Physical Volume("PART_U2") = {v(1)};
// part T1: 16 high on the top side
base = 11;
v() = Extrude {0, 0, 2} { Surface{base}; Layers{1}; Recombine; };
Physical Volume("LEADS_T1") = {v(1)};
base = v(0);
v() = Extrude {0, 0, 14} { Surface{base}; Layers{Ceil(4 * refine)}; Recombine; };
Physical Volume("PART_T1") = {v(1)};
// part C1: 12 high on the top side
base = 12;
v() = Extrude {0, 0, 1.5} { Surface{base}; Layers{1}; Recombine; };
Physical Volume("LEADS_C1") = {v(1)};
base = v(0);
v() = Extrude {0, 0, 10.5} { Surface{base}; Layers{Ceil(3 * refine)}; Recombine; };
Physical Volume("PART_C1") = {v(1)};
// part J1: 9 high on the top side
base = 13;
v() = Extrude {0, 0, 9} { Surface{base}; Layers{Ceil(2 * refine)}; Recombine; };
Physical Volume("PART_J1") = {v(1)};
// part L1: 5 high on the bottom side
base = ex(150);
v() = Extrude {0, 0, -5} { Surface{base}; Layers{Ceil(1 * refine)}; Recombine; };
Physical Volume("PART_L1") = {v(1)};
// part U1: 2 high on the top side
base = 15;
v() = Extrude {0, 0, 2} { Surface{base}; Layers{Ceil(1 * refine)}; Recombine; };
Physical Volume("PART_U1") = {v(1)};
// The supports: the clamped faces, whose nodes the deck holds.
Physical Surface("SUPPORT_1") = {ex(162)};
Physical Surface("SUPPORT_2") = {ex(168)};
Physical Surface("SUPPORT_3") = {ex(174)};
Physical Surface("SUPPORT_4") = {ex(180)};
