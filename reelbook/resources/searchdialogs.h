// The resources of the searches: the search result window (23441) and the
// multi-song search dialog (23504).
#pragma once

// Registers them with the platform layer (RegisterDialogResources calls it).
void RegisterSearchDialogResources();
