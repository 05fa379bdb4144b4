/*
 * Deletes both owned pictures with the shared data; either may be null.
 */
#include "toolkit/drawing/CqvBitmapData.h"

#include "image/model/CqvImage.h"

#include <QImage>

CqvBitmapData::~CqvBitmapData() {
    delete handle;
    delete image;
}
