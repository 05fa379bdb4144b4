#!/usr/bin/python3
"""Reads the X3D XML that tovrmlx3d made of a VRML world and prints what the
world holds, one item a line, for the test to compare with its scene:

  shape NAME                    an IndexedFaceSet (its DEF name, or -)
  point X Y Z                   its coordinates in world space (all Transforms applied)
  coordIndex I ...              as written
  texCoordIndex I ...           when it has one
  texCoord N                    the number of its texture coordinates, when it has them
  url TEXT                      the first url of its ImageTexture, when it has one
  viewpoint X Y Z | AX AY AZ ANGLE | FOV | DESCRIPTION

usage: wrl_x3d_read.py FILE.x3d
"""
import math
import sys
import xml.etree.ElementTree as ET


def numbers(text):
    return [float(v) for v in text.replace(',', ' ').split()]


def rotation_matrix(axis_angle):
    x, y, z, a = axis_angle
    n = math.sqrt(x * x + y * y + z * z)
    if n == 0:
        return [[1, 0, 0], [0, 1, 0], [0, 0, 1]]
    x, y, z = x / n, y / n, z / n
    c, s, t = math.cos(a), math.sin(a), 1 - math.cos(a)
    return [[t * x * x + c, t * x * y - s * z, t * x * z + s * y],
            [t * x * y + s * z, t * y * y + c, t * y * z - s * x],
            [t * x * z - s * y, t * y * z + s * x, t * z * z + c]]


def compose(parent, transform):
    """parent is a function of a point; the Transform maps T R S."""
    t = numbers(transform.get('translation', '0 0 0'))
    r = rotation_matrix(numbers(transform.get('rotation', '0 0 1 0')))
    s = numbers(transform.get('scale', '1 1 1'))

    def apply(p):
        q = [p[i] * s[i] for i in range(3)]
        q = [sum(r[i][k] * q[k] for k in range(3)) + t[i] for i in range(3)]
        return parent(q)
    return apply


def main():
    root = ET.parse(sys.argv[1]).getroot()
    scene = root.find('Scene')
    defs = {}
    for element in scene.iter():
        if 'DEF' in element.attrib:
            defs[element.get('DEF')] = element

    def resolve(element):
        return defs[element.get('USE')] if element is not None and 'USE' in element.attrib else element

    out = []

    def walk(element, to_world):
        for child in element:
            if child.tag == 'Transform':
                walk(child, compose(to_world, resolve(child)))
            elif child.tag == 'Shape':
                geometry = resolve(child.find('IndexedFaceSet'))
                if geometry is None:
                    continue
                out.append(f"shape {geometry.get('DEF', '-')}")
                coordinate = resolve(geometry.find('Coordinate'))
                points = numbers(coordinate.get('point', '')) if coordinate is not None else []
                for i in range(0, len(points), 3):
                    p = to_world(points[i:i + 3])
                    out.append('point ' + ' '.join(repr(v) for v in p))
                out.append('coordIndex ' + geometry.get('coordIndex', ''))
                if 'texCoordIndex' in geometry.attrib:
                    out.append('texCoordIndex ' + geometry.get('texCoordIndex'))
                texcoord = resolve(geometry.find('TextureCoordinate'))
                if texcoord is not None:
                    out.append(f"texCoord {len(numbers(texcoord.get('point', ''))) // 2}")
                texture = child.find('Appearance/ImageTexture')
                if texture is not None:
                    url = texture.get('url')
                    # X3D writes the MFString as quoted strings with \" and \\ escapes.
                    first = url.strip()
                    assert first.startswith('"')
                    text, i = '', 1
                    while first[i] != '"':
                        if first[i] == '\\':
                            i += 1
                        text += first[i]
                        i += 1
                    out.append('url ' + text)
            elif child.tag == 'Viewpoint':
                p = numbers(child.get('position', '0 0 10'))
                o = numbers(child.get('orientation', '0 0 1 0'))
                out.append('viewpoint ' + ' '.join(repr(v) for v in p) + ' | ' + ' '.join(repr(v) for v in o) +
                           ' | ' + repr(float(child.get('fieldOfView', '0.785398'))) + ' | ' +
                           child.get('description', ''))
            else:
                walk(child, to_world)

    walk(scene, lambda p: p)
    sys.stdout.write('\n'.join(out) + '\n')
    return 0


if __name__ == '__main__':
    sys.exit(main())
