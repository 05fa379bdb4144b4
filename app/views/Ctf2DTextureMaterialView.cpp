/*
 * Defines just the constructor and destructor, leaving the rest to Ctf2DShotsView.
 */
#include "app/views/Ctf2DTextureMaterialView.h"

Ctf2DTextureMaterialView::Ctf2DTextureMaterialView() = default;

Ctf2DTextureMaterialView::~Ctf2DTextureMaterialView() = default;
