// The main frame's resources: menus 413 and 415, accelerator tables 413 and
// 415, and the hint strings of its commands.
#pragma once

// Registers them with the platform layer; calling it again changes nothing.
void RegisterFrameResources();
