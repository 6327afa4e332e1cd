// The resources of label printing and the label preview: the print-label
// dialog (23450), the custom zoom dialog (23458), the preview's menu and
// accelerators (416) and the icons of its window and zoom buttons.
#pragma once

// Registers them with the platform layer (RegisterDialogResources calls it).
void RegisterPrintDialogResources();
