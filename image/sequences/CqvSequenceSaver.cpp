#include "image/CqvSequenceSaver.h"

CqvSequenceSaver::~CqvSequenceSaver() = default;
