// The control bar's icons: a small picture for each of its 19 buttons.
#pragma once

// Registers the 19 button icons with the platform layer, each under the name
// ControlBarIconName gives for its command. Called once at start-up, before
// the control bar is made; calling it again changes nothing.
void RegisterControlBarIcons();

// The icon name of the control-bar button of a command id, or null when the
// bar has no button for it. Where the desktop's icon theme has a standard
// icon for the command the name is the theme's ("document-open"), and the
// bar shows the theme's icon; the registered picture stands in for it on a
// desktop without one.
const char* ControlBarIconName(int commandId);
