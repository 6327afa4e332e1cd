// The template of the personal data dialog (8000).
#pragma once

// Registers it with the platform layer (RegisterDialogResources calls it).
void RegisterPersonalDialogResources();
