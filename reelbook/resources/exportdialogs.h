// The resources of the text export: its dialog (414).
#pragma once

// Registers them with the platform layer (RegisterDialogResources calls it).
void RegisterExportDialogResources();
