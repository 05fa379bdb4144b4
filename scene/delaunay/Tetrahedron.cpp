/*
 * Answers whether a point conflicts with a tetrahedron by passing it to the plane or sphere that
 * the node shares by reference count. SetTestVolume stores the volume together with its kind, and
 * InConflict and Circumcentre cast by that kind, so a mismatched pair would read the wrong class.
 */
#include "scene/delaunay/Tetrahedron.h"

#include "scene/delaunay/ColorPoint3d.h"
#include "scene/delaunay/plane.h"
#include "scene/delaunay/sphere.h"

Tetrahedron::Tetrahedron()
    : m_corners{}, m_infiniteCount(0), m_lastAnswer(0), m_visitMark(0), m_killer(nullptr), m_children{},
      m_stepsons(nullptr), m_testKind(kPlaneTest),
      m_testVolume(nullptr), m_neighbours{}, m_cornerLinks{}, m_faceRecords{}, m_state(kAutomatic),
      m_solid(0) {}

Tetrahedron::~Tetrahedron() {
    if (m_testVolume)
        m_testVolume->Release();
    // The next pointer is read before its link is deleted; the tetrahedra that the links name are
    // left alone.
    while (m_stepsons) {
        Link* next = m_stepsons->next;
        delete m_stepsons;
        m_stepsons = next;
    }
}

void Tetrahedron::SetTestVolume(RefCount* volume, std::int32_t kind) {
    // Referencing before releasing lets the same volume be set again: a count of 1 goes to 2 and
    // back, where the other order would delete it.
    if (volume)
        volume->AddRef();
    if (m_testVolume)
        m_testVolume->Release();
    m_testVolume = volume;
    m_testKind = kind;
}

int Tetrahedron::InConflict(const ColorPoint3d* p) {
    int answer;
    // The count decides before the volume is looked at, because 4 and 5 mark nodes without one.
    if (m_infiniteCount == 4)
        answer = 1;
    else if (m_infiniteCount == 5 || !m_testVolume)
        answer = 0;
    else if (m_testKind == kSphereTest)
        answer = static_cast<const sphere*>(m_testVolume)->Side(p->x, p->y, p->z);
    else
        answer = static_cast<const plane*>(m_testVolume)->Side(p->x, p->y, p->z);
    m_lastAnswer = static_cast<std::uint8_t>(answer);
    return answer;
}

CqvVect3<double> Tetrahedron::Circumcentre() const {
    if (m_testKind == kSphereTest && m_testVolume) {
        const sphere* s = static_cast<const sphere*>(m_testVolume);
        // The sphere stores g = -2 centre, so g[0] = -6 gives x = 3.
        return CqvVect3<double>(-s->g[0] / 2, -s->g[1] / 2, -s->g[2] / 2);
    }
    return CqvVect3<double>(10000000000.0, 10000000000.0, 10000000000.0);
}

int Tetrahedron::IndexOfCorner(const ColorPoint3d* p) const {
    int i = 0;
    while (i < 4 && m_corners[i] != p)
        ++i;
    return i;
}

int Tetrahedron::IndexOfNeighbour(const Tetrahedron* t) const {
    // A search for null gives the first empty slot, and 4 only when all four are filled.
    int i = 0;
    while (i < 4 && m_neighbours[i] != t)
        ++i;
    return i;
}
