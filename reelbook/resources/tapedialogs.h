// The templates of the tape dialogs: the custom date entry box (23505) and
// the tape details dialog (23438).
#pragma once

#include <vector>

#include "platform/gui/dlgtemplate.h"

// The 14 noise-reduction and speed buttons (600 to 613) that the tape
// details and print-label dialogs share: two columns of seven, the first
// column's left edge at x, the first row at y (dialog units). firstText is
// the first button's text ("None" or "&None").
void AppendNoiseReductionButtons(std::vector<plat::DialogControl>& controls, int x, int y,
                                 const char* firstText);

// Registers them with the platform layer (RegisterDialogResources calls it).
void RegisterTapeDialogResources();
