// The program's dialog templates and icons.
#pragma once

// Registers every dialog template and named icon of the program with the
// platform layer. Called once at start-up, before the first dialog is made;
// calling it again changes nothing.
void RegisterDialogResources();
