// The template of the about box (412).
#pragma once

// Registers it with the platform layer (RegisterDialogResources calls it).
void RegisterAboutDialogResources();
