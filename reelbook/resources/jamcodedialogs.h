// The templates of the jam-code dialog (23500) and of its name and
// description dialog (23501).
#pragma once

// Registers them with the platform layer (RegisterDialogResources calls it).
void RegisterJamCodeDialogResources();
