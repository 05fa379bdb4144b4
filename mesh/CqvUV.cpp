#include "mesh/CqvUV.h"

#include "mesh/CqvEntityPool.h"

void* CqvUV::operator new(std::size_t) {
    return CqvEntityPool<CqvUV>::Instance().Allocate();
}

void CqvUV::operator delete(void* pointer) {
    CqvEntityPool<CqvUV>::Instance().Release(pointer);
}
