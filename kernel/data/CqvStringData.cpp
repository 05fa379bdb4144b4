/*
 * Turns a number into decimal text and defines the out-of-line destructor.
 */
#include "kernel/data/CqvStringData.h"

CqvStringData::CqvStringData(std::int32_t number) {
    m_text.Format("%d", number);
}

CqvStringData::~CqvStringData() = default;
