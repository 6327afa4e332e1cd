// The label preview: its frame, its client, the custom zoom dialog and the
// calls other windows make to keep it showing the current tape.
#include "reelbook/app/preview.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>

#include "platform/core/profile.h"
#include "platform/gui/edit.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/menu.h"
#include "platform/gui/msgbox.h"
#include "platform/gui/pump.h"
#include "rblabel/rblabel.h"
#include "reelbook/app/commands.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/placement.h"
#include "reelbook/app/qdeckmain.h"
#include "reelbook/app/settings.h"
#include "reelbook/resources/controlbar.h"

namespace {

constexpr char PREVIEW_CAPTION[] = "Reelbook - Label Preview";

// The levels: command, factor, code and status text.
struct ZoomLevel {
  int command;
  float factor;
  std::int16_t code;
  const char* status;
};

constexpr ZoomLevel kLevels[] = {
    {CM_ZOOM800, 8.0f, 8, "Current Zoom: 800%"}, {CM_ZOOM400, 4.0f, 4, "Current Zoom: 400%"},
    {CM_ZOOM200, 2.0f, 2, "Current Zoom: 200%"}, {CM_ZOOM100, 1.0f, 1, "Current Zoom: 100%"},
    {CM_ZOOM75, 0.75f, 7, "Current Zoom: 75%"},  {CM_ZOOM50, 0.5f, 5, "Current Zoom: 50%"},
    {CM_ZOOM33, 0.33f, 3, "Current Zoom: 33%"},
};

constexpr int kScrollUnit = 15;  // pixels per scroll step
// The old preview scrolled over a fixed 500 steps, mostly empty grey; the
// range now ends where the labels do (it starts at that size).
constexpr int kFirstScrollRange = 500;

int readMain(const char* key, int defaultValue) {
  return plat::readProfileInt(IniSection, key, defaultValue, IniFileName);
}

// Where the preview opens: the rectangle of its last close, or the screen
// less one row of icons when it was maximised, minimised or off the screen.
TRect PreviewRectangle() {
  // Never placed: room for a cassette label at 100 %, centred.
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  const int width = std::min(screenWidth, std::max(560, screenWidth / 2));
  const int height = screenHeight * 7 / 8;
  const int x = (screenWidth - width) / 2;
  const int y = (screenHeight - height) / 2;
  return SavedPlacement({"PreviewX", "PreviewY", "PreviewW", "PreviewH", "PreviewMax"},
                        TRect{x, y, x + width, y + height});
}

bool inCustomRange(long percent) { return percent >= MIN_CUSTOM_ZOOM && percent <= MAX_CUSTOM_ZOOM; }

std::string shortDateOf(TAPE& tape) {
  char date[32] = "";
  tape.ShortDate(date, DateSeparator);
  return date;
}

}  // namespace

void DrawTapeLabel(const char* catalogPath, TDC& dc, std::int16_t code, TAPE& tape, float zoom,
                   LABELPREFS& prefs) {
  SHOWTAPE(catalogPath, dc, code, tape, zoom, JamCodeTable, prefs);
}

std::int16_t ZoomCodeOf(float factor) {
  for (const ZoomLevel& level : kLevels)
    if (factor == level.factor) return level.code;
  return ZOOM_CUSTOM;
}

float UsableZoom(float factor) {
  if (!std::isfinite(factor) || !inCustomRange(PreviewZoomPercent(factor))) return 1.0f;
  return factor;
}

void UpdateZoomStatus(TFrameWindow* frame, std::int16_t zoomCode) {
  if (!frame) return;
  if (TMenu* menu = frame->GetMenu()) {
    int checked = CM_ZOOMCUSTOM;
    for (const ZoomLevel& level : kLevels)
      if (level.code == zoomCode) checked = level.command;
    // Only the checked item shows a mark; the others show no empty box.
    for (int id = CM_ZOOM800; id <= CM_ZOOMCUSTOM; ++id)
      menu->ModifyMenu(id, MF_BYCOMMAND | (id == checked ? MF_CHECKED : MF_UNCHECKED), id, nullptr);
  }
  auto* decorated = dynamic_cast<TDecoratedFrame*>(frame);
  TStatusBar* status = decorated ? decorated->GetStatusBar() : nullptr;
  if (!status) return;
  std::string text = "Current Zoom: " + std::to_string(PreviewZoomPercent(PreviewZoomFactor)) + "%";
  for (const ZoomLevel& level : kLevels)
    if (level.code == zoomCode) text = level.status;
  status->SetText(text.c_str());
}

// --- PreviewClient ------------------------------------------------------------

PreviewClient::PreviewClient(TWindow* parent) : TPaintWindow(parent) {
  SetBkgndColor(RGB(128, 128, 128));  // the grey stock brush
  new TScroller(this, kScrollUnit, kScrollUnit, kFirstScrollRange, kFirstScrollRange);
}

PreviewClient::~PreviewClient() = default;  // the scroller goes with the window

void PreviewClient::Paint(TDC& dc, bool, TRect&) {
  const int dpi = dc.GetDeviceCaps(LOGPIXELSX);
  if (dpi != dpi_) {
    // The range is measured in screen pixels: take the screen's resolution,
    // outside this paint.
    dpi_ = dpi;
    SetTimer(1, 0, [this] {
      KillTimer(1);
      UpdateScrollRange();
    });
  }
  DrawTapeLabel(CatalogPath.c_str(), dc, PREVIEW_CALL_CODE, CurrentTape, UsableZoom(PreviewZoomFactor),
                LabelPrefs);
  UpdateZoomStatus(dynamic_cast<TFrameWindow*>(GetParent()), PreviewZoomCode);
}

void PreviewClient::UpdateScrollRange() {
  TScroller* scroller = GetScroller();
  if (!scroller) return;
  // The first label's place, and the second's when the arrangement draws
  // one there; a margin as wide as the one before the first label.
  TAPE tape(CurrentTape);
  RBLABELDATA data(tape, UsableZoom(PreviewZoomFactor));
  int right = data.outline.right, bottom = data.outline.bottom;
  const bool secondLabel = tape.arrangement == ARRANGEMENT_TWO_TAPES ||
                           (tape.arrangement == ARRANGEMENT_DAT_AND_TWO_CASSETTES && data.kind == LABEL_CASSETTE);
  if (secondLabel) {
    data.GetTape2Data();
    right = std::max<int>(right, data.outline.right);
    bottom = std::max<int>(bottom, data.outline.bottom);
  }
  right += 50;
  bottom += 50;
  auto steps = [this](int units) {
    const long pixels = static_cast<long>(std::ceil(units * dpi_ / 100.0));
    return (pixels + kScrollUnit - 1) / kScrollUnit;
  };
  scroller->SetRange(steps(right), steps(bottom));
}

// --- PreviewWin -----------------------------------------------------------------

PreviewWin::PreviewWin(TWindow* parent, const char* title, PreviewClient* client)
    : TDecoratedFrame(parent, title, client), client_(client) {
  const TGadgetWindowFont font(10);
  controlBar_ = new TControlBar(this, &font);
  statusBar_ = new TStatusBar(this, TGadget::Recessed,
                              TStatusBar::CapsLock | TStatusBar::NumLock | TStatusBar::Overtype, &font);
  AssignMenu(IDM_PREVIEW);
  Insert(*controlBar_, TDecoratedFrame::Top);
  Insert(*statusBar_, TDecoratedFrame::Bottom);
  struct Button {
    int command;
    const char* icon;
    int gap;  // the separator after it; 0 for none
  };
  const Button buttons[] = {
      {CM_PRINTLABEL, ControlBarIconName(CM_PRINTLABEL), 2},
      {CM_EDITTAPE, ControlBarIconName(CM_EDITTAPE), 2},
      {CM_LABELFONTS, ControlBarIconName(CM_LABELFONTS), 4},
      {CM_ZOOM800, "reelbook-zoom-800", 2},
      {CM_ZOOM400, "reelbook-zoom-400", 2},
      {CM_ZOOM200, "reelbook-zoom-200", 2},
      {CM_ZOOM100, "reelbook-zoom-100", 2},
      {CM_ZOOM75, "reelbook-zoom-75", 2},
      {CM_ZOOM50, "reelbook-zoom-50", 2},
      {CM_ZOOM33, "reelbook-zoom-33", 0},
  };
  for (const Button& b : buttons) {
    controlBar_->Insert(*new TButtonGadget(b.icon, b.command));
    if (b.gap) controlBar_->Insert(*new TSeparatorGadget(b.gap));
  }
  SetWindowIcon("PREVWIND");
  FollowCurrentTape(*this, Order::View);

  PreviewOpen = 1;
  const TRect r = PreviewRectangle();
  MoveWindow(r.left, r.top, r.Width(), r.Height());
  LoadAccelerators(IDM_PREVIEW);

  // The tape commands are the main frame's.
  OnCommand(CM_EDITTAPE, [] {
    if (MainFrame) MainFrame->EditTape(CM_EDITTAPE);
  });
  OnCommand(CM_PRINTLABEL, [] {
    if (MainFrame) MainFrame->PrintTapeLabel();
  });
  OnCommand(CM_LABELFONTS, [] {
    if (MainFrame) MainFrame->SelectLabelFonts();
  });
  for (const ZoomLevel& level : kLevels)
    OnCommand(level.command, [this, level] { SetZoom(level.factor, level.code); });
  OnCommand(CM_ZOOMCUSTOM, [this] { CustomZoom(); });
  OnCommand(CM_PREVIEWEXIT, [this] {
    if (MainWindowHandle) MainWindowHandle->SetFocus();
    CloseWindow();
  });
  // A closed preview is gone: the next Preview Tape Label makes a new one.
  SetCloseHandler([this] { delete this; });
}

PreviewWin::~PreviewWin() {
  StopFollowingCurrentTape(*this);
  dropResponseTable();
  PreviewOpen = 0;
  if (PreviewWindow == this) PreviewWindow = nullptr;
  // The bars and the client go with the frame.
}

void PreviewWin::SetupWindow() {
  TDecoratedFrame::SetupWindow();
  PreviewOpen = 1;
  PreviewZoomFactor = UsableZoom(PreviewZoomFactor);
  PreviewZoomCode = ZoomCodeOf(PreviewZoomFactor);
  UpdateZoomStatus(this, PreviewZoomCode);
  client_->UpdateScrollRange();
}

bool PreviewWin::CanClose() {
  PreviewOpen = 0;
  const TRect r = GetWindowRect();
  const int state = IsIconic() ? 2 : IsZoomed() ? 1 : 0;
  bool written = plat::writeProfileInt(LABEL_PRINT_SECTION, "PreviewZoom",
                                       PreviewZoomPercent(PreviewZoomFactor), IniFileName);
  const std::pair<const char*, long> keys[] = {{"PreviewX", r.left},  {"PreviewY", r.top},
                                               {"PreviewW", r.right}, {"PreviewH", r.bottom},
                                               {"PreviewMax", state}};
  for (const auto& [key, value] : keys)
    written = plat::writeProfileInt(IniSection, key, value, IniFileName) && written;
  if (!written)
    MessageBox(this,
               "Reelbook could not save the label preview's zoom and position. Check that the "
               "settings folder can be written.",
               "Reelbook Error", MB_ICONEXCLAMATION | MB_OK);
  return true;
}

void PreviewWin::CurrentTapeChanged(Change change) {
  switch (change) {
    case Change::Selected:
      LabelPreviewFollowsTape();
      break;
    case Change::Saved:
      RefreshLabelPreview();
      break;
    case Change::Gone:
      CloseWindow();  // the object goes with the window
      break;
  }
}

void PreviewWin::Refresh() {
  client_->UpdateScrollRange();
  client_->Invalidate(true);
}

void PreviewWin::SetZoom(float factor, std::int16_t code) {
  PreviewZoomFactor = factor;
  PreviewZoomCode = code;
  UpdateZoomStatus(this, PreviewZoomCode);
  Refresh();
}

void PreviewWin::CustomZoom() {
  ZoomWin(this).Execute();
  // OK or Cancel, the custom item is the one checked now.
  PreviewZoomCode = ZOOM_CUSTOM;
  UpdateZoomStatus(this, PreviewZoomCode);
  Refresh();
}

// --- ZoomWin ----------------------------------------------------------------------

ZoomWin::ZoomWin(TWindow* parent) : TDialog(parent, IDD_ZOOM) {}

ZoomWin::~ZoomWin() = default;

void ZoomWin::EvInitDialog() {
  int last = readMain("LastCustomZoom", 100);
  if (!inCustomRange(last)) last = 100;
  SetDlgItemText(IDC_ZOOMPERCENT, std::to_string(last).c_str());
}

bool ZoomWin::CanClose() {
  const TWindow* edit = ChildWithId(IDC_ZOOMPERCENT);
  const std::string typed = edit ? edit->GetTextString() : std::string();
  // A whole number, blanks around it allowed; no sign, no fraction.
  const auto first = typed.find_first_not_of(' ');
  const auto last = typed.find_last_not_of(' ');
  const std::string digits = first == std::string::npos ? "" : typed.substr(first, last - first + 1);
  const bool allDigits = !digits.empty() && digits.size() <= 4 &&
                         std::all_of(digits.begin(), digits.end(),
                                     [](unsigned char c) { return std::isdigit(c) != 0; });
  const int percent = allDigits ? std::stoi(digits) : -1;
  if (!inCustomRange(percent)) {
    if (UseBeeps) MessageBeep(MB_ICONEXCLAMATION);
    MessageBox(this, "Please enter a zoom from 10 to 800 percent.", "Reelbook - User Error",
               MB_ICONEXCLAMATION | MB_OK);
    return false;
  }
  PreviewZoomFactor = static_cast<float>(percent / 100.0);
  if (!plat::writeProfileInt(IniSection, "LastCustomZoom", percent, IniFileName))
    MessageBox(this, "Reelbook could not save the custom zoom. Check that the settings folder can be written.",
               "Reelbook Error", MB_ICONEXCLAMATION | MB_OK);
  return true;
}

void ZoomWin::CmCancel() { Destroy(IDCANCEL); }

// --- what the other windows call ----------------------------------------------------

void OpenLabelPreview(TWindow* mainFrame) {
  plat::WaitCursor wait;
  if (PreviewOpen && PreviewWindow) {
    PreviewWindow->SetFocus();
    PreviewWindow->Refresh();
    PreviewWindow->Show(PreviewWindow->IsIconic() ? SW_RESTORE : SW_SHOW);
    return;
  }
  auto* client = new PreviewClient(nullptr);
  PreviewWindow = new PreviewWin(MainWindowAsParent ? mainFrame : nullptr, PREVIEW_CAPTION, client);
  PreviewWindow->Create();
  PreviewWindow->Show(SW_SHOWNORMAL);
  client->UpdateWindow();
}

void CloseLabelPreview() {
  if (PreviewOpen && PreviewWindow) PreviewWindow->CloseWindow();
}

void RefreshLabelPreview() {
  if (!PreviewOpen || !PreviewWindow) return;
  PreviewWindow->Refresh();
  PreviewWindow->Client()->UpdateWindow();
}

void LabelPreviewFollowsTape() {
  if (!PreviewOpen || !PreviewWindow) return;
  plat::WaitCursor wait;
  if (PreviewWindow->IsIconic()) {
    // The icon names the tape; the picture is drawn when it opens.
    PreviewWindow->SetCaption(("Label Preview - " + shortDateOf(CurrentTape)).c_str());
    return;
  }
  RefreshLabelPreview();
}
