#include "image/sequences/CqvSequenceSaver.h"

CqvSequenceSaver::~CqvSequenceSaver() = default;
