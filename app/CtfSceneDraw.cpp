/*
 * Draws the scene through the base class alone; the bool is ignored and the overlay hooks do
 * nothing.
 */
#include "app/CtfScene.h"

void CtfScene::Draw(CsgDrawContext& context, bool) {
    CsgScene::Draw(context);
}
void CtfScene::DrawCameraGizmo(CsgDrawContext&) {}
void CtfScene::DrawConstraints(CsgDrawContext&) {}
void CtfScene::DrawAxisTriad(CsgDrawContext&) {}
void CtfScene::DrawOriginAxes(CsgDrawContext&) {}
