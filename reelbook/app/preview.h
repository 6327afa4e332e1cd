// The label preview: PreviewWin, its frame with a menu, accelerators, a
// control bar of tape and zoom commands and a status bar that shows the
// zoom; PreviewClient, the scrolling client that draws the current tape's
// labels; ZoomWin, the custom zoom dialog; and DrawTapeLabel, the one path by
// which both the preview and the label print draw a tape.
//
// The preview exists at most once (PreviewWindow, PreviewOpen). It shows
// CurrentTape at PreviewZoomFactor, drawn through SHOWTAPE as it prints,
// only scaled. The zoom is one of seven levels or a custom percentage from
// 10 % to 800 %; the zoom and the window's placement are kept in the
// settings when the preview closes.
#pragma once

#include <cstdint>

#include "platform/gui/dialog.h"
#include "platform/gui/frame.h"
#include "platform/gui/paintwindow.h"
#include "rbtape/rbtape.h"
#include "reelbook/app/tapelist.h"

class TControlBar;
class TStatusBar;

// Resources: menu and accelerator table 416, the custom zoom dialog 23458.
inline constexpr int IDM_PREVIEW = 416;
inline constexpr int IDD_ZOOM = 23458;

// The preview's own commands (the tape commands are the main frame's).
inline constexpr int CM_ZOOM800 = 262;
inline constexpr int CM_ZOOM400 = 263;
inline constexpr int CM_ZOOM200 = 264;
inline constexpr int CM_ZOOM100 = 265;
inline constexpr int CM_ZOOM75 = 266;
inline constexpr int CM_ZOOM50 = 267;
inline constexpr int CM_ZOOM33 = 268;
inline constexpr int CM_ZOOMCUSTOM = 269;
inline constexpr int CM_PREVIEWEXIT = 666;

// The zoom codes PreviewZoomCode holds: the levels, and a custom zoom.
inline constexpr std::int16_t ZOOM_CUSTOM = 10;

// The custom zoom's bounds, in percent. Beyond them the label geometry no
// longer fits its 16-bit units, or the label vanishes.
inline constexpr int MIN_CUSTOM_ZOOM = 10;
inline constexpr int MAX_CUSTOM_ZOOM = 800;

// The call codes SHOWTAPE gets (it does not use them).
inline constexpr std::int16_t PREVIEW_CALL_CODE = 269;
inline constexpr std::int16_t PRINT_CALL_CODE = 270;

// Draws the labels of the tape on the context at the zoom, as the label
// print and the preview both do: SHOWTAPE with the catalog (for the personal
// data), the jam-code table and the preferences. The tape comes back trimmed
// as SHOWTAPE leaves it.
void DrawTapeLabel(const char* catalogPath, TDC& dc, std::int16_t code, TAPE& tape, float zoom,
                   LABELPREFS& prefs);

// The zoom code of a factor: 8, 4, 2, 1, 7, 5 or 3 for the levels 8.0 to
// 0.33 (compared in single precision), ZOOM_CUSTOM for any other.
std::int16_t ZoomCodeOf(float factor);
// A factor the preview can draw at: a factor outside 10 % to 800 % (or not a
// number) gives 1.0. Stored zooms from older versions can be anything.
float UsableZoom(float factor);

// Clears the check marks of the zoom items 262 to 269 of the frame's menu,
// checks the code's item and shows the code's text in the frame's status
// bar ("Current Zoom: 75%", for a custom zoom its percentage).
void UpdateZoomStatus(TFrameWindow* frame, std::int16_t zoomCode);

class PreviewClient : public TPaintWindow {
 public:
  // The scroller steps 15 pixels; its range is the labels' extent at the zoom.
  explicit PreviewClient(TWindow* parent);
  ~PreviewClient() override;

  // Draws CurrentTape at PreviewZoomFactor, then brings the zoom's menu check
  // and status text up to date (so a text another window put into the status
  // bar is replaced at every paint).
  void Paint(TDC& dc, bool erase, TRect& rect) override;
  const char* GetClassName() const override { return "PreviewClient"; }

  // The scroll range for the current tape at the current zoom.
  void UpdateScrollRange();

 private:
  int dpi_ = 96;  // the screen's, as the last paint found it
};

class PreviewWin : public TDecoratedFrame, public TapeFollower {
 public:
  // Builds the bars and the menu, places the window from the settings and
  // sets PreviewOpen.
  PreviewWin(TWindow* parent, const char* title, PreviewClient* client);
  ~PreviewWin() override;

  void SetupWindow() override;
  const char* GetClassName() const override { return "PreviewWin"; }
  // Every close: stores the zoom and the placement; the preview always
  // closes, and its object goes with the window.
  bool CanClose() override;

  // It follows the current tape: draws another or a saved one, and closes
  // when no tape is current any more.
  void CurrentTapeChanged(Change change) override;

  PreviewClient* Client() const { return client_; }
  // Redraws the labels (the tape, its fonts or the zoom changed).
  void Refresh();

  // The zoom commands.
  void SetZoom(float factor, std::int16_t code);
  void CustomZoom();

 private:
  PreviewClient* client_;
  TControlBar* controlBar_ = nullptr;
  TStatusBar* statusBar_ = nullptr;
};

class ZoomWin : public TDialog {
 public:
  static constexpr int IDC_ZOOMPERCENT = 101;

  explicit ZoomWin(TWindow* parent);
  ~ZoomWin() override;

  void EvInitDialog() override;
  const char* GetClassName() const override { return "ZoomWin"; }
  // OK: a whole number from 10 to 800 becomes the zoom and LastCustomZoom;
  // anything else is refused with a message and the dialog stays.
  bool CanClose() override;

 protected:
  // Cancel closes without reading the edit.
  void CmCancel() override;
};

// --- what the other windows call ---------------------------------------------

// The frame's Preview Tape Label after its guards: an open preview is
// focused, redrawn and restored; otherwise a new one opens (with the main
// frame as parent when MainWindowAsParent is 1).
void OpenLabelPreview(TWindow* mainFrame);
// Closes an open preview (it stores its settings and its object goes).
void CloseLabelPreview();
// An open preview draws the labels again at once: the tape, its fonts or the
// label options changed.
void RefreshLabelPreview();
// The current tape changed: an open preview draws it; a minimised one only
// names it in its caption, "Label Preview - " and the short date.
void LabelPreviewFollowsTape();
