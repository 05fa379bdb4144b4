#!/usr/bin/python3
# Writes the DXF fixtures of the drawing importer tests with ezdxf (Debian's
# python3-ezdxf 0.18.1): run it from this folder with the system python3 and
# commit what it writes. Each file holds one case of the importer's table;
# "mixed_<release>.dxf" holds the same entities in each release read.
import ezdxf
from ezdxf.acis import api as acis
from ezdxf.render import forms


def new(release="R2000"):
    doc = ezdxf.new(release)
    return doc, doc.modelspace()


def aligned(msp, p1, p2):
    # ezdxf writes an aligned dimension as a rotated one along its points;
    # mark it aligned, as CAD programs write it.
    override = msp.add_aligned_dim(p1=p1, p2=p2, distance=1)
    override.render()
    override.dimension.dxf.dimtype = 1 | 32


def save(doc, name):
    doc.saveas(name)


doc, msp = new()
msp.add_line((0, 0, 0), (1, 1, 0))
msp.add_circle((2, 2), 1)
save(doc, "lines_circles.dxf")

doc, msp = new()
msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
msp.add_3dface([(0, 0, 1), (1, 0, 1), (1, 1, 1), (1, 1, 1)])
save(doc, "two_faces.dxf")

doc, msp = new()
msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
save(doc, "one_face.dxf")

doc, msp = new()
msp.add_lwpolyline([(0, 0), (2, 0), (2, 1, 0, 0, 0.5), (0, 1)], format="xyseb", close=True)
msp.add_3dface([(0, 0, 3), (1, 0, 3), (1, 1, 3), (0, 1, 3)])
save(doc, "polyline_face.dxf")

doc, msp = new()
msp.add_lwpolyline([(0, 0), (2, 0), (2, 1)], close=False)
msp.add_lwpolyline([(0, 0), (2, 0)], close=True)
save(doc, "open_polyline.dxf")

doc, msp = new()
mesh = msp.add_polyface()
mesh.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0)])
mesh.append_face([(0, 0, 5), (1, 0, 5), (1, 1, 5), (0, 1, 5)])
# The first face record becomes (1, 2, -3, 0): its third edge invisible.
face = list(mesh.faces())[0][-1]
face.dxf.vtx2 = -3
second = msp.add_polyface()
second.append_face([(5, 5, 5), (6, 5, 5), (6, 6, 5)])
save(doc, "polyface.dxf")

doc, msp = new()
grid = msp.add_polymesh(size=(3, 3))
for m in range(3):
    for n in range(3):
        grid.set_mesh_vertex((m, n), (m, n, (m * n) % 2))
save(doc, "polygon_mesh.dxf")

doc, msp = new()
aligned(msp, (0, 0, 0), (3, 4, 0))
msp.add_angular_dim_3p(base=(2, 2), center=(0, 0), p1=(3, 0), p2=(0, 3)).render()
msp.add_angular_dim_2l(base=(3, 3), line1=((0, 0), (4, 0)), line2=((0, 0), (0, 4))).render()
msp.add_angular_dim_2l(base=(3, 3), line1=((1, 0), (4, 0)), line2=((0, 1), (0, 4))).render()
msp.add_point((7, 8, 9))
save(doc, "dimensions_points.dxf")

doc, msp = new()
block = doc.blocks.new("PART")
block.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
msp.add_blockref("PART", (10, 20, 30), dxfattribs={"rotation": 90, "xscale": 2})
save(doc, "block_reference.dxf")

doc, msp = new()
solid = msp.add_3dsolid()
acis.export_dxf(solid, [acis.body_from_mesh(forms.cube())])
save(doc, "acis_cube.dxf")

for release in ("R12", "R2000", "R2010", "R2018"):
    doc, msp = new(release)
    mesh = msp.add_polyface()
    mesh.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0)])
    msp.add_3dface([(0, 0, 2), (1, 0, 2), (1, 1, 2), (0, 1, 2)])
    msp.add_point((1.5, 2.5, 3.5))
    if release != "R12":
        aligned(msp, (0, 0, 0), (0, 2, 0))
    save(doc, "mixed_%s.dxf" % release.lower())
