// Command ids of the main frame's menus, accelerators and control bar, and
// the ids of its other resources.
#pragma once

inline constexpr int CM_WELCOMESCREEN = 3;
inline constexpr int CM_DATASEARCH = 4;
inline constexpr int CM_README = 6;
inline constexpr int CM_SORTQUIET = 202;  // the catalog sort, sent by other windows
inline constexpr int CM_EXITAPP = 204;
inline constexpr int CM_CUT = 205;
inline constexpr int CM_COPY = 206;
inline constexpr int CM_PASTE = 207;
inline constexpr int CM_EDITTAPE = 208;
inline constexpr int CM_PRINTLABEL = 209;
inline constexpr int CM_PRINTLIST = 210;
inline constexpr int CM_PREVIEWLABEL = 211;
inline constexpr int CM_LABELFONTS = 212;
inline constexpr int CM_ADDTAPE = 213;
inline constexpr int CM_DELETETAPE = 214;
inline constexpr int CM_SORTLIST = 215;
inline constexpr int CM_ABOUT = 218;
inline constexpr int CM_HELPINDEX = 219;
inline constexpr int CM_PERSONALDATA = 225;
inline constexpr int CM_JAMCODES = 226;
inline constexpr int CM_FILTER = 233;
inline constexpr int CM_MULTISEARCH = 234;
inline constexpr int CM_PACK = 235;
inline constexpr int CM_EXPORTTEXT = 276;
inline constexpr int CM_PREFERENCES = 279;
inline constexpr int CM_SONGWINDOW = 280;
inline constexpr int CM_NOTHING = 283;     // answers nothing
inline constexpr int CM_READSONGS = 286;   // the song window fills its list
inline constexpr int CM_FORMEDITOR = 311;  // enabled when the form editor is installed
inline constexpr int CM_CLOSECHILDREN = 312;
inline constexpr int CM_REFRESHSONGS = 313;
inline constexpr int CM_MINIMIZECHILDREN = 314;
inline constexpr int CM_MINIMIZEALL = 315;
inline constexpr int CM_NEWINSTANCE = 339;
inline constexpr int CM_IMPORTQDECK = 400;
inline constexpr int CM_IMPORTSPOOLBOX = 401;
inline constexpr int CM_FILENEW = 24329;
inline constexpr int CM_FILEOPEN = 24330;

// Menus and accelerator tables: 413 while no catalog is open, 415 after.
inline constexpr int IDM_NOCATALOG = 413;
inline constexpr int IDM_CATALOG = 415;

// The welcome timer on the frame.
inline constexpr int WELCOME_TIMER_ID = 412;
inline constexpr int WELCOME_TIMER_MS = 900;

// The list boxes of the two panes.
inline constexpr int IDC_TAPELIST = 220;
inline constexpr int IDC_SONGLIST = 221;
