// The program's settings in "reelbook.ini": the start-up reads into the
// mirrors of app/globals.h and the writers of the keys the program owns.
//
// Sections: [Reelbook] (IniSection) for the program, [Label Print] for the
// label options, and one section per list for its font ([MainListBox],
// [SongSearchListBox], [MultiSearchListBox], [DataSearchListBox],
// [SongListBox]). Every writer checks each write and answers false when any
// of them failed; it still tries the keys after a failed one, so that as much
// as possible is kept. The caller tells the user.
#pragma once

inline constexpr char LABEL_PRINT_SECTION[] = "Label Print";

// The main window hook's read: Cool3D from [Reelbook] `Cool3D`, default 1.
void ReadCool3D();

// The frame's set-up reads, in this order: MainWindowAsParent; the preview
// zoom and the label print options of [Label Print]; the [Reelbook] options;
// the rest of [Label Print]; the five list fonts (faces, then sizes); and the
// date separator, which is also copied into LabelPrefs. A DateDelimiter
// outside 0 to 3 gives '/', so that short dates always have a separator.
void ReadFrameSettings();

// The close test's writes: the frame's edges as X, Y, W and H, Maximize (0
// normal, 1 maximised, 2 iconic), PreviewZoom and Cool3D.
bool WriteShutdownSettings(int left, int top, int right, int bottom, int maximizeState);

// Writes every key of the preferences dialog from memory: the [Reelbook]
// options, the [Label Print] options and PreviewZoom, and the list fonts.
bool WritePreferenceSettings();

// PreviewZoomFactor as the percentage stored in `PreviewZoom`: the factor
// times 100, truncated. A factor read from a stored percentage gives that
// percentage back, although the float lies a little below it (0.29f * 100
// is 28.999999...).
long PreviewZoomPercent(float factor);
