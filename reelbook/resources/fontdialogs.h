// The templates of the label fonts dialog (23439), the copy-fonts dialog
// (23470) and the font group name dialog, and the "FONTS" icon.
#pragma once

// Registers them with the platform layer (RegisterDialogResources calls it).
void RegisterFontDialogResources();
