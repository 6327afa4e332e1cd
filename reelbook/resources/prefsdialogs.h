// The templates of the preferences dialog (23460) and the list box
// preferences dialog (1994).
#pragma once

// Registers them with the platform layer (RegisterDialogResources calls it).
void RegisterPrefsDialogResources();
