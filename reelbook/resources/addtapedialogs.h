// The templates of the add/edit tape dialog (23456) and the songs toolbox
// (8989).
#pragma once

// Registers them with the platform layer (RegisterDialogResources calls it).
void RegisterAddTapeDialogResources();
