#include "toolkit/CqvBitmapData.h"

#include "image/CqvImage.h"

#include <QImage>

CqvBitmapData::~CqvBitmapData() {
    delete handle;
    delete image;
}
