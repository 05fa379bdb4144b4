/*
 * Holds the one definition of the savers' virtual destructor.
 */
#include "image/files/CqvImageSaver.h"

CqvImageSaver::~CqvImageSaver() = default;
