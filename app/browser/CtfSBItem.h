// The rows of the scene browser: category nodes, and rows that stand for a
// scene entity, a camera device, a calibration constraint or one mapping
// group of a material. The elements belong to the database and the scene;
// every rebuild of the tree replaces the rows.
#pragma once

#include "app/browser/CtfPSChooserItem.h"

class CqvCameraDevice;
class CqvEntity;
class CqvGeometricConstraint;
class CsgTexturableColorMaterial;

class CtfSBItem : public CtfPSChooserItem {};

class CtfSBEntityItem : public CtfSBItem {
public:
    CqvEntity* GetEntity() const { return m_entity; }
    void SetEntity(CqvEntity* entity) { m_entity = entity; }

private:
    CqvEntity* m_entity = nullptr;
};

class CtfSBCameraDeviceItem : public CtfSBItem {
public:
    CqvCameraDevice* GetCameraDevice() const { return m_device; }
    void SetCameraDevice(CqvCameraDevice* device) { m_device = device; }

private:
    CqvCameraDevice* m_device = nullptr;
};

class CtfSBGeometricConstraintItem : public CtfSBItem {
public:
    CqvGeometricConstraint* GetConstraint() const { return m_constraint; }
    void SetConstraint(CqvGeometricConstraint* constraint) { m_constraint = constraint; }

private:
    CqvGeometricConstraint* m_constraint = nullptr;
};

class CtfSBMaterialMappingItem : public CtfSBItem {
public:
    int GetMappingGroup() const { return m_group; }
    void SetMappingGroup(int group) { m_group = group; }
    CsgTexturableColorMaterial* GetMaterial() const { return m_material; }
    void SetMaterial(CsgTexturableColorMaterial* material) { m_material = material; }

private:
    int m_group = -1;
    CsgTexturableColorMaterial* m_material = nullptr;
};
