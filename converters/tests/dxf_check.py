#!/usr/bin/python3
# Reads a DXF file with ezdxf (Debian's python3-ezdxf) and prints what the
# drawing exporter's tests compare, one item a line:
#   version <$ACADVER of the file>
#   audit <errors> <fixes>
#   mesh <vertex count> <face count>
#   v <x> <y> <z>
#   f <i1> <i2> <i3> <i4>
#   dim <dimtype> <block entity count> then p10/p13/p14/p15/n <x> <y> <z>
import sys

import ezdxf
from ezdxf.filemanagement import dxf_file_info

path = sys.argv[1]
print("version", dxf_file_info(path).version)
doc = ezdxf.readfile(path)
auditor = doc.audit()
print("audit", len(auditor.errors), len(auditor.fixes))
for error in auditor.errors + auditor.fixes:
    print("problem", error.message, file=sys.stderr)
for e in doc.modelspace():
    kind = e.dxftype()
    if kind == "POLYLINE" and e.is_poly_face_mesh:
        vertices = [v for v in e.vertices if v.is_poly_face_mesh_vertex]
        faces = [v for v in e.vertices if v.is_face_record]
        print("mesh", len(vertices), len(faces))
        for v in vertices:
            print("v %r %r %r" % tuple(v.dxf.location))
        for f in faces:
            print("f", f.dxf.get("vtx0", 0), f.dxf.get("vtx1", 0), f.dxf.get("vtx2", 0), f.dxf.get("vtx3", 0))
    elif kind == "DIMENSION":
        block = doc.blocks.get(e.dxf.geometry)
        print("dim", e.dimtype, len(block) if block is not None else -1)
        for name, attribute in (("p10", "defpoint"), ("p13", "defpoint2"), ("p14", "defpoint3"),
                                ("p15", "defpoint4"), ("n", "extrusion")):
            if e.dxf.hasattr(attribute):
                print(name, "%r %r %r" % tuple(e.dxf.get(attribute)))
    else:
        print("other", kind)
