#include "scene/RefCount.h"

void RefCount::Release() {
    if (--m_count <= 0)
        delete this;
}
