// QdeckMain: the main window, a decorated frame around the client window
// with the menu, the accelerators, the control bar and the status bar.
//
// Its set-up reads the settings and the tables the other windows need and
// opens the start-up file; its response table sends every menu command,
// accelerator and button to a handler (the frame commands live in
// framecommands.cpp, opening a catalog in opencatalog.cpp); its close test
// runs the shutdown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/frame.h"
#include "reelbook/app/tapeblock.h"

class CancelDialog;
class TCommandEnabler;

class QdeckMain : public TDecoratedFrame {
 public:
  // Loads accelerator table 415 and places the frame from the settings; the
  // set-up starts from the reset catalog state and child windows' slots.
  QdeckMain(TWindow* parent, const char* title, TWindow* clientWnd, bool trackMenuSelection);
  ~QdeckMain() override;

  void SetupWindow() override;
  const char* GetClassName() const override { return "QdeckMain"; }
  // The shutdown: refused while busy; writes the placement and the preview
  // zoom, frees the shared tables.
  bool CanClose() override;

  virtual void NewCatalogFile();
  virtual void OpenCatalogFile();

  // --- welcome window -----------------------------------------------------------
  void OpenWelcome();
  void CloseWelcome();
  void ToggleWelcome();

  // --- frame commands -------------------------------------------------------------
  void FilterList();
  void DataSearch();
  void MultiSongSearch();
  void ShowAbout();
  void ShowHelpIndex();
  void RunReadme();
  void ExitProgram();
  void AddTape();
  void EditTape(int commandId);
  void PrintTapeLabel();
  void PreviewTapeLabel();
  void SelectLabelFonts();
  void RunAnotherInstance();
  void ExportText();
  void PrintTapeList();
  void EditPersonalData();
  void EditJamCodes();
  void EditPreferences();
  // Lists the tapes of the list again, in their order, with the columns,
  // grading and date delimiter now set (after the preferences changed them).
  void RebuildTapeList();
  void ToggleSongWindow();
  void RefreshSongWindow();
  void CloseChildWindows();
  void MinimizeChildren();
  void MinimizeAll();
  void RestoreChildren();
  void ImportNotAvailable();
  // Operations of their own windows and passes, reached from the table.
  void SortCatalog();
  void DeleteTape();
  void PackFile();
  // After an open or a delete: with a quarter or more of the records marked,
  // offers to pack the file now.
  void AdvisePack();
  void CutTape();
  // A tape on the clipboard is its catalog record under the type below, in
  // a block of kTapeClipboardBlockSize bytes (the record, then one spare
  // byte). Copy reads the current tape from the file first; Paste appends
  // the record as it came, to the end of the open catalog, and selects it.
  void CopyTape();
  void PasteTape();

  // The enablers' rules over the catalog state.
  static bool CatalogReady();      // A: a catalog is open and nothing long runs
  static bool HasTwoTapes();       // B: A and at least two tapes
  static bool HasOneTape();        // C: A and at least one tape
  static bool TapeSelected();      // D: A, no song selected, a tape is current
  static bool CanPack();           // some tape is marked for deletion

  // The frame's own progress dialog runs (opening, upgrading, packing).
  std::int16_t childrenHidden = 0;
  std::int16_t cancelFlag = 0;
  CancelDialog* progressDialog = nullptr;

 protected:
  bool EvSysCommand(unsigned command) override;  // FrameSysCommand
  bool EvQueryOpen() override;                   // FrameQueryOpen
  void EvDropFiles(const std::vector<std::string>& paths) override;  // OpenDroppedFile

 private:
  void SetupResponseTable();
  void ShowNoObjectBox();
};

inline constexpr char kTapeClipboardType[] = "application/x-reelbook-tape";
inline constexpr std::size_t kTapeClipboardBlockSize = kTapeBlockSize;  // app/tapeblock.h

// The welcome timer's tick (timer 412 of the frame, every 900 ms): the
// welcome window closes at the sixth tick and the timer stops. Returns 0.
int CLOSECREDPROC();

// The frame's caption for the open catalog: "Reelbook - " and its path, and
// whether a filter restricts the tape list (tools/filterdialog.h).
void SetCatalogCaption();
