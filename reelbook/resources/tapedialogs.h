// The templates of the tape dialogs: the custom date entry box (23505) and
// the tape details dialog (23438).
#pragma once

// Registers them with the platform layer (RegisterDialogResources calls it).
void RegisterTapeDialogResources();
