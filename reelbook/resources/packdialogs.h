// The template of the Pack / Un-Delete dialog (200).
#pragma once

// Registers it with the platform layer (RegisterDialogResources calls it).
void RegisterPackDialogResources();
