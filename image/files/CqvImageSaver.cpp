#include "image/CqvImageSaver.h"

CqvImageSaver::~CqvImageSaver() = default;
