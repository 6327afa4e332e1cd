// The resources of the filter dialog (6056) and the set-name dialog (20574).
#pragma once

// Registers them with the platform layer (RegisterDialogResources calls it).
void RegisterFilterDialogResources();
