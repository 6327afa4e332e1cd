// The templates of the label fonts dialog (23439) and the copy-fonts dialog
// (23470), and the "FONTS" icon.
#pragma once

// Registers them with the platform layer (RegisterDialogResources calls it).
void RegisterFontDialogResources();
