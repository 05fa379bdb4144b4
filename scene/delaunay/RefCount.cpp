/*
 * Deletes the object on the release that brings its count to zero or below.
 */
#include "scene/delaunay/RefCount.h"

void RefCount::Release() {
    if (--m_count <= 0)
        delete this;
}
