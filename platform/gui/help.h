// Help: the program's HTML help pages, opened in the desktop's browser.
//
// The pages are installed in helpDirectory(): <program directory>/../share/
// reelbook/help, one page per context number ("8.html") and the index
// ("index.html"). showHelp opens the page the command asks for with the
// desktop's opener, xdg-open, started with an argument vector (never through
// a shell) and not waited for. When the page is not installed, or the opener
// cannot be started, it shows the box "Sorry, on-line help for Reelbook is
// not available yet " / "Reelbook Help Files" (stop icon, OK) itself, owned
// by the owner, and answers false; the caller shows nothing more.
//
// The help file's name ("Reelbook.hlp") is what the old help engine opened;
// the pages stand in for it, so the name chooses nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TWindow;

// Commands.
inline constexpr unsigned HELP_CONTEXT = 0x0001;    // the page of the context number
inline constexpr unsigned HELP_QUIT = 0x0002;       // the program no longer needs help: nothing to do
inline constexpr unsigned HELP_INDEX = 0x0003;      // the index
inline constexpr unsigned HELP_CONTENTS = 0x0003;   // the index
inline constexpr unsigned HELP_HELPONHELP = 0x0004; // the index
inline constexpr unsigned HELP_FORCEFILE = 0x0009;  // the index

namespace plat {

// True when the page was handed to the opener (HELP_QUIT: true, doing nothing).
bool showHelp(TWindow* owner, const char* helpFile, unsigned command, unsigned long context);

// Where the pages are looked for (normalised, no "..").
std::string helpDirectory();

// For tests: another directory in place of the installed one (empty: the
// installed one again); returns the one it replaces.
std::string setHelpDirectory(std::string directory);

// For tests: what starts the opener, given the argument vector
// ({"xdg-open", page}); true when it started. Empty: the real start.
// Returns the one it replaces.
using HelpOpener = std::function<bool(const std::vector<std::string>& argv)>;
HelpOpener setHelpOpener(HelpOpener opener);

}  // namespace plat
