#!/usr/bin/python3
"""Writes board.kicad_pcb, the screwed example's board, with KiCad's own pcbnew module.

Run it with Debian's Python and KiCad 6 (the Debian package `kicad`):

    /usr/bin/python3 examples/screwed/make_board.py examples/screwed/board.kicad_pcb

The board is the one board.pos and board.toml describe: 120 x 90 x 1.6 mm with a chamfered
corner, four M3 mounting holes with 7 mm pads, and the ten parts of board.pos, each with its
pads, a courtyard centred on the footprint and a 3D model path as KiCad's libraries give them.
The drill/place file origin is the board's lower left corner, so that the board's coordinates
are board.pos's. A fiducial marked board-only shows the parts that a position file leaves out.
make test does not run this; its output is committed.
"""
import os
import sys
import tempfile

import pcbnew

AUX_ORIGIN = (20.0, 110.0)  # page position of the board's lower left corner


def page(x, y):
    """The page point (y down) of a point of the board's frame (y up from the origin)."""
    return pcbnew.wxPoint(pcbnew.FromMM(AUX_ORIGIN[0] + x), pcbnew.FromMM(AUX_ORIGIN[1] - y))


def local(x, y):
    return pcbnew.wxPoint(pcbnew.FromMM(x), pcbnew.FromMM(y))


def size(w, h):
    return pcbnew.wxSize(pcbnew.FromMM(w), pcbnew.FromMM(h))


# Ref, value, footprint, x, y, rotation, bottom, courtyard (l, w), pads, 3D model.
# Pads: (kind, x, y, w, h, drill) in the footprint's frame.
def two_smd(pitch, w, h):
    return [("smd", -pitch / 2, 0, w, h, 0), ("smd", pitch / 2, 0, w, h, 0)]


def row(n, pitch, y, w, h, drill=0, kind="smd"):
    first = -(n - 1) * pitch / 2
    return [(kind, first + i * pitch, y, w, h, drill) for i in range(n)]


PARTS = [
    ("C2", "100n", "C_0805", 60, 45, 30, True, (3.4, 2.0), two_smd(1.9, 1.0, 1.45),
     "Capacitor_SMD.3dshapes/C_0805_2012Metric.wrl"),
    ("R1", "10k", "R_0603", 100, 60, 0, True, (2.9, 1.4), two_smd(1.65, 0.8, 0.95),
     "Resistor_SMD.3dshapes/R_0603_1608Metric.wrl"),
    ("Y1", "16MHz", "Crystal_HC49", 105, 12, 90, False, (6.5, 4.0), two_smd(4.8, 1.6, 2.0),
     "Crystal.3dshapes/Crystal_SMD_HC49-SD.wrl"),
    ("D1", "SS14", "D_SMA", 15, 60, 0, False, (6.0, 3.1), two_smd(4.0, 1.5, 1.7),
     "Diode_SMD.3dshapes/D_SMA.wrl"),
    ("U2", "LM358", "SOIC-8", 40, 20, 90, True, (6.5, 5.5),
     row(4, 1.27, -2.7, 0.6, 1.5) + row(4, 1.27, 2.7, 0.6, 1.5),
     "Package_SO.3dshapes/SOIC-8_3.9x4.9mm_P1.27mm.wrl"),
    ("U1", "MCU", "LQFP-64", 40, 45, 45, False, (12.5, 12.5),
     row(16, 0.5, -5.7, 0.3, 1.2) + row(16, 0.5, 5.7, 0.3, 1.2),
     "Package_QFP.3dshapes/LQFP-64_10x10mm_P0.5mm.wrl"),
    ("L1", "22u", "L_8x8", 85, 30, 0, True, (8.5, 8.5), two_smd(6.0, 2.0, 7.0),
     "Inductor_SMD.3dshapes/L_Bourns-SRN8040_8x8.15mm.wrl"),
    ("J1", "CONN", "PinHeader_2x15", 60, 84, 0, False, (30.5, 7.5),
     row(15, 2.0, -1.27, 1.7, 1.7, 1.0, "tht") + row(15, 2.0, 1.27, 1.7, 1.7, 1.0, "tht"),
     "Connector_PinHeader_2.54mm.3dshapes/PinHeader_2x15_P2.54mm_Vertical.wrl"),
    ("C1", "470u", "CP_Radial_D10", 80, 60, 0, False, (10.5, 10.5),
     [("tht", -2.5, 0, 1.6, 1.6, 0.8), ("tht", 2.5, 0, 1.6, 1.6, 0.8)],
     "Capacitor_THT.3dshapes/CP_Radial_D10.0mm_P5.00mm.wrl"),
    ("T1", "EE16", "Transformer_EE16", 25, 25, 0, False, (14.5, 14.5),
     row(5, 2.5, -5.0, 1.8, 1.8, 1.0, "tht") + row(5, 2.5, 5.0, 1.8, 1.8, 1.0, "tht"),
     "Transformer_THT.3dshapes/Transformer_EE16.wrl"),
]

HOLES = [(6, 6), (114, 6), (6, 84), (108, 80)]


def add_pad(fp, number, kind, x, y, w, h, drill, bottom):
    pad = pcbnew.PAD(fp)
    pad.SetName(str(number))
    pad.SetSize(size(w, h))
    if kind == "smd":
        pad.SetShape(pcbnew.PAD_SHAPE_RECT)
        pad.SetAttribute(pcbnew.PAD_ATTRIB_SMD)
        pad.SetLayerSet(pad.SMDMask())
    else:
        pad.SetShape(pcbnew.PAD_SHAPE_CIRCLE)
        pad.SetAttribute(pcbnew.PAD_ATTRIB_PTH)
        pad.SetDrillSize(size(drill, drill))
        pad.SetLayerSet(pad.PTHMask())
    pad.SetPos0(local(x, y))
    fp.Add(pad)
    return pad


def add_courtyard(fp, length, width):
    rect = pcbnew.FP_SHAPE(fp)
    rect.SetShape(pcbnew.SHAPE_T_RECT)
    rect.SetStart0(local(-length / 2, -width / 2))
    rect.SetEnd0(local(length / 2, width / 2))
    rect.SetLayer(pcbnew.F_CrtYd)
    rect.SetWidth(pcbnew.FromMM(0.05))
    fp.Add(rect)


def add_footprint(board, ref, value, name, x, y, rotation, bottom, courtyard, pads, model,
                  attributes):
    fp = pcbnew.FOOTPRINT(board)
    fp.SetFPID(pcbnew.LIB_ID(name.split("_")[0], name))
    fp.SetReference(ref)
    fp.SetValue(value)
    fp.SetAttributes(attributes)
    add_courtyard(fp, *courtyard)
    for number, pad in enumerate(pads, start=1):
        add_pad(fp, number, *pad, bottom)
    if model:
        m = pcbnew.FP_3DMODEL()
        m.m_Filename = "${KICAD6_3DMODEL_DIR}/" + model
        fp.Models().push_back(m)
    board.Add(fp)
    fp.SetPosition(page(x, y))
    if bottom:
        fp.Flip(fp.GetPosition(), False)
    # The orientation as board.pos gives it, on either side.
    fp.SetOrientationDegrees(rotation)
    return fp


# The stackup that KiCad's board setup dialog gives a two-layer 1.6 mm board. pcbnew's Python
# module cannot build one, so an empty board saved by KiCad gets it and is loaded back.
STACKUP = """    (stackup
      (layer "F.SilkS" (type "Top Silk Screen"))
      (layer "F.Paste" (type "Top Solder Paste"))
      (layer "F.Mask" (type "Top Solder Mask") (thickness 0.01))
      (layer "F.Cu" (type "copper") (thickness 0.035))
      (layer "dielectric 1" (type "core") (thickness 1.51) (material "FR4") (epsilon_r 4.5)
        (loss_tangent 0.02))
      (layer "B.Cu" (type "copper") (thickness 0.035))
      (layer "B.Mask" (type "Bottom Solder Mask") (thickness 0.01))
      (layer "B.Paste" (type "Bottom Solder Paste"))
      (layer "B.SilkS" (type "Bottom Silk Screen"))
      (copper_finish "None")
      (dielectric_constraints no)
    )
"""


def board_with_stackup():
    with tempfile.TemporaryDirectory() as folder:
        empty = os.path.join(folder, "empty.kicad_pcb")
        pcbnew.SaveBoard(empty, pcbnew.BOARD())
        with open(empty) as f:
            text = f.read()
        with open(empty, "w") as f:
            f.write(text.replace("  (setup\n", "  (setup\n" + STACKUP, 1))
        return pcbnew.LoadBoard(empty)


def main(path):
    board = board_with_stackup()
    settings = board.GetDesignSettings()
    settings.SetBoardThickness(pcbnew.FromMM(1.6))
    settings.SetAuxOrigin(page(0, 0))

    outline = [(0, 0), (120, 0), (120, 78), (108, 90), (0, 90)]
    for a, b in zip(outline, outline[1:] + outline[:1]):
        line = pcbnew.PCB_SHAPE(board)
        line.SetShape(pcbnew.SHAPE_T_SEGMENT)
        line.SetStart(page(*a))
        line.SetEnd(page(*b))
        line.SetLayer(pcbnew.Edge_Cuts)
        line.SetWidth(pcbnew.FromMM(0.1))
        board.Add(line)

    for ref, value, name, x, y, rotation, bottom, courtyard, pads, model in PARTS:
        kind = pcbnew.FP_THROUGH_HOLE if pads[0][0] == "tht" else pcbnew.FP_SMD
        add_footprint(board, ref, value, name, x, y, rotation, bottom, courtyard, pads,
                      model, kind)

    for number, (x, y) in enumerate(HOLES, start=1):
        fp = pcbnew.FOOTPRINT(board)
        fp.SetFPID(pcbnew.LIB_ID("MountingHole", "MountingHole_3.2mm_M3_Pad"))
        fp.SetReference("H%d" % number)
        fp.SetValue("MountingHole_3.2mm_M3_Pad")
        fp.SetAttributes(pcbnew.FP_EXCLUDE_FROM_POS_FILES | pcbnew.FP_EXCLUDE_FROM_BOM)
        circle = pcbnew.FP_SHAPE(fp)
        circle.SetShape(pcbnew.SHAPE_T_CIRCLE)
        circle.SetStart0(local(0, 0))
        circle.SetEnd0(local(3.75, 0))
        circle.SetLayer(pcbnew.F_CrtYd)
        circle.SetWidth(pcbnew.FromMM(0.05))
        fp.Add(circle)
        add_pad(fp, 1, "tht", 0, 0, 7.0, 7.0, 3.2, False)
        board.Add(fp)
        fp.SetPosition(page(x, y))

    fiducial = add_footprint(board, "FID1", "Fiducial", "Fiducial_1mm_Mask2mm", 112, 40, 0,
                             False, (2.5, 2.5), [("smd", 0, 0, 1.0, 1.0, 0)], None,
                             pcbnew.FP_SMD | pcbnew.FP_BOARD_ONLY)
    fiducial.SetPosition(page(112, 40))

    pcbnew.SaveBoard(path, board)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "board.kicad_pcb")
