// The template of the tape-list print dialog (5000).
#pragma once

// Registers it with the platform layer (RegisterDialogResources calls it).
void RegisterListPrintDialogResources();
