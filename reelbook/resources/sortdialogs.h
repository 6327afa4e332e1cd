// The template of the Sort Options dialog (215).
#pragma once

// Registers it with the platform layer (RegisterDialogResources calls it).
void RegisterSortDialogResources();
