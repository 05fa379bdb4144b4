// The one installed tool host, behind the free functions the tools call.
// Each does nothing (or answers null, zero) without a host.
#pragma once

#include "foundation/text/CqvString.h"

class CqvLocatorKernel;
class CsgKernel;
class CsgScene;
class CsgWorldSpace;
class CtfkToolData_Itf;
class CtfkToolProperties;
class Ctf3DView_Itf;
class CtfToolHost_Itf;

// Not owned; null uninstalls. Answers the host that was installed before.
CtfToolHost_Itf* CtfInstallToolHost(CtfToolHost_Itf* host);
CtfToolHost_Itf* CtfGetToolHost();

CsgScene* GetScene();
CsgKernel* GetSceneKernel();
CqvLocatorKernel* GetLocatorKernel();
Ctf3DView_Itf* GetActive3DView();
void RedrawAllViews();
void SetAssistantTexts(const CqvString& instruction, const CqvString& keys);
void ShowPage(int pageId);
CsgWorldSpace* GetWorldSpace();
// The tool-properties record of a tool type, null without host or record.
CtfkToolProperties* GetToolProperties(int type);
void RefreshToolData(int type);
int GetIntPreference(const char* name, int def);
// rgb keeps its value without host or preference.
void GetColorPreference(const char* name, unsigned char rgb[3]);
