// TDialog: a dialog built from a registered template (platform/gui/dlgtemplate.h).
//
// Life of a dialog:
// - The object is made with its parent (the window that owns it) and the
//   template's resource id; the window does not exist yet.
// - Create (modeless) or Execute (modal) builds the window: every control of
//   the template becomes a control object, a child of the dialog found by its
//   id; then SetupWindow and EvInitDialog run, in that order, with the
//   controls in place. The window opens centred on its owner (or on the
//   screen); the template's position is not used.
// - CloseWindow(result) asks CanClose and, when it agrees, calls
//   Destroy(result). Destroy destroys the window and its controls; the object
//   stays and can be created again. A modal dialog's Execute then returns the
//   result.
// - Buttons send their commands (BN_CLICKED of their id) to the response
//   table (TWindow::OnCommand, OnNotify). IDOK and IDCANCEL that nobody's
//   table takes go to CmOk and CmCancel, which close the dialog with that
//   result. Enter presses the focused push button or else the default one
//   (IDOK when there is none); Escape and the title bar's close send IDCANCEL.
// - A dialog owned by a disabled window still takes input (window.h).
//
// Without a person: a modal dialog is handed to the modal-dialog handler, when
// one is set, in place of the user. Execute builds and shows the window, calls
// the handler, which sets controls and presses buttons (PressButton), and
// returns the result the dialog was closed with; a dialog the handler leaves
// open is destroyed with the handler's answer.
#pragma once

#include <functional>
#include <memory>

#include "platform/gui/msgbox.h"
#include "platform/gui/window.h"

namespace plat {
class DialogWidget;
}

class TDialog : public TWindow {
 public:
  TDialog(TWindow* parent, int resourceId);
  ~TDialog() override;

  // Modeless. True when the window exists (also when it existed already);
  // false when no template has the resource id. The window shows at once only
  // when its template has WS_VISIBLE.
  virtual bool Create();
  // Modal: runs until the dialog is closed and returns its result; -1 when no
  // template has the resource id.
  virtual int Execute();

  virtual void CloseWindow(int result = IDCANCEL);
  virtual void Destroy(int result = IDCANCEL);

  // Set-up hooks; the bases do nothing.
  virtual void SetupWindow();
  virtual void EvInitDialog();

  const char* GetClassName() const override;

  int GetResourceId() const { return resourceId_; }

  // The icon the desktop shows for the window (the old window class's
  // icon): a registered icon's name; an unknown name, or no window yet,
  // changes nothing.
  void SetWindowIcon(const char* iconName);
  bool IsModal() const { return modal_; }

  // Controls by id. The control objects live as long as the window: a
  // pointer to one is good until Destroy.
  template <class Control>
  Control* ControlWithId(int id) const {
    return dynamic_cast<Control*>(ChildWithId(id));
  }
  // GetText of the control (0, with nothing written, when there is none).
  int GetDlgItemText(int id, char* buffer, int maxChars) const;
  void SetDlgItemText(int id, const char* text);
  // Check boxes and radio buttons: BST_UNCHECKED or BST_CHECKED.
  void CheckDlgButton(int id, int state);
  int IsDlgButtonChecked(int id) const;

  // Presses the button with the id as the user would; false when it is
  // disabled or there is none. IDOK and IDCANCEL without a button of their
  // own are sent as Enter and Escape would send them.
  bool PressButton(int id);

 protected:
  void DefaultCommand(int id) override;
  virtual void CmOk();
  virtual void CmCancel();
  void EvClose() override;

 private:
  friend class plat::DialogWidget;
  bool buildWindow();

  int resourceId_;
  bool modal_ = false;
  bool inModalLoop_ = false;
  int result_ = IDCANCEL;
  std::shared_ptr<char> life_ = std::make_shared<char>();
};

namespace plat {

// Takes a modal dialog in place of the user and answers for it. An empty
// handler (the default) lets Execute run the dialog for the user.
using ModalDialogHandler = std::function<int(TDialog&)>;

// Installs a handler; returns the one it replaces.
ModalDialogHandler setModalDialogHandler(ModalDialogHandler handler);

}  // namespace plat
