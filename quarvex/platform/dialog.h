// CDialog: a modal dialog built from a dialog template (dialog_template.h), with initialisation,
// data exchange between controls and members, standard OK and Cancel, command routing for buttons
// and menu items, and an optional menu bar with greying.
//
// Life of a dialog, as the program's windows use it:
//   1. Construct it (usually as a local of the command that opens it) with its template and, when
//      known, its owner. Set members the dialog should start from.
//   2. DoModal(): picks the owner (the given parent, or else the window that is active: the
//      innermost running modal dialog), creates the controls of the template in its client area,
//      calls OnInitDialog() and runs the modal loop through the seam of modal.h. While it runs the
//      owner takes no input. Returns the value given to EndDialog: kOk (1), kCancel (2) or another.
//   3. OnInitDialog() of a derived dialog first calls CDialog::OnInitDialog(), which calls
//      DoDataExchange with saving off: controls are bound to member pointers (BindControl) and
//      member values are shown in their controls (ExchangeInt, ExchangeText, ExchangeCheck,
//      ExchangeRadio).
//   4. The OK button (identifier 1) runs OnOK(); the default OnOK() calls UpdateData(true), which
//      runs DoDataExchange with saving on, and closes the dialog with kOk when it succeeded. A text
//      that is not a whole number shows the message "Введите целое число." (application title,
//      exclamation icon), puts the focus on that edit and leaves the dialog open.
//   5. The Cancel button (identifier 2), Esc and the close box run OnCancel(); the default closes
//      with kCancel and exchanges nothing.
//   6. Enter presses the focused push button, else the default button (style kDefault), else runs
//      OnOK() when the dialog has no default button.
//   7. Other buttons and menu items run the handler registered with OnCommand(id, handler).
//      Before any command runs, an edit in progress in one of the dialog's grids is committed.
// After DoModal returns, the members (and the controls, for reading) are still there; the window is
// hidden. A dialog object is run modally once.
//
// Coordinates: every control is a child of the client area (ClientArea()), the part of the window
// below the menu bar. ItemRect/MoveItem/GetClientRect work in client-area pixels; OnSize(cx, cy)
// is called whenever the client area changes size (after it has been laid out).
#pragma once

#include <QDialog>
#include <QIcon>
#include <QRect>
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "quarvex/platform/dialog_template.h"
#include "quarvex/platform/modal.h"

class QAction;
class QButtonGroup;
class QMenuBar;
class CDialog;

// Direction and target of one data exchange.
class CDataExchange {
public:
    CDataExchange(CDialog* dialog, bool saveAndValidate)
        : m_pDlg(dialog), m_bSaveAndValidate(saveAndValidate) {}
    CDialog* m_pDlg;
    bool m_bSaveAndValidate;  // true: controls -> members; false: members -> controls
};

namespace platform {

// Whole number <-> edit (or any control with a text). Saving: the trimmed text must be an optional
// sign and decimal digits that fit 32 bits; otherwise the integer message, focus on the control,
// and the exchange stops (UpdateData returns false).
void ExchangeInt(CDataExchange* dx, int id, int& value);
// Text <-> edit, label or any control with a text.
void ExchangeText(CDataExchange* dx, int id, QString& value);
void ExchangeText(CDataExchange* dx, int id, std::string& value);  // UTF-8
// Check box state.
void ExchangeCheck(CDataExchange* dx, int id, bool& value);
// Index of the checked button of the radio group that begins with control firstId (-1: none).
void ExchangeRadio(CDataExchange* dx, int firstId, int& index);

// The message of a failed whole-number exchange.
QString IntegerMessage();

// Moves a window whose frame reaches beyond the free part of its screen back inside it (a frame
// larger than the screen keeps its title bar at the top): every dialog opens with its title bar
// on screen, however the toolkit centred it over its owner.
void KeepOnScreen(QWidget& window);

// The application's icon (set once at start-up; a plain drawn icon until then).
void SetApplicationIcon(const QIcon& icon);
QIcon ApplicationIcon();

}  // namespace platform

class CDialog : public QDialog {
public:
    explicit CDialog(CDialogTemplate dialogTemplate, QWidget* parent = nullptr);
    ~CDialog() override;

    // Runs the dialog modally (see above). Returns the value given to EndDialog.
    virtual int DoModal();
    // Ends the modal loop with the given result.
    void EndDialog(int result);
    // True while the modal loop runs.
    bool IsRunning() const { return m_bRunning; }

    // Runs DoDataExchange; saveAndValidate true copies controls into members. False when an
    // exchange failed (its message has been shown).
    bool UpdateData(bool saveAndValidate = true);

    // Controls by identifier; null when the template has no such control.
    QWidget* GetDlgItem(int id) const;
    template <class T>
    T* GetItem(int id) const {
        return dynamic_cast<T*>(GetDlgItem(id));
    }
    void SetDlgItemText(int id, const QString& text);
    QString GetDlgItemText(int id) const;
    // The control a label's access key gives the focus to (by default the next control of the
    // template that takes the focus).
    void SetLabelBuddy(int labelId, int controlId);
    void EnableItem(int id, bool enabled);
    bool IsItemEnabled(int id) const;
    // Style bits the control was created with (dialog_template.h).
    unsigned ItemStyle(int id) const;
    // Control rectangle in client-area pixels, and moving it.
    QRect ItemRect(int id) const;
    void MoveItem(int id, const QRect& rect);
    // Identifiers of the template's controls, in template order (unnamed ones left out).
    std::vector<int> ItemIds() const;

    // The client area (parent of every control) and its rectangle (0, 0, width, height).
    QWidget* ClientArea() const { return m_client; }
    QRect GetClientRect() const;

    // Dialog units of this dialog's font to pixels.
    platform::CBaseUnits BaseUnits() const { return m_units; }
    QRect MapDialogRect(const QRect& dlu) const { return platform::DluToPixels(dlu, m_units); }

    // Caption.
    void SetWindowText(const QString& text) { setWindowTitle(text); }
    QString GetWindowText() const { return windowTitle(); }
    void SetIcon(const QIcon& icon) { setWindowIcon(icon); }

    // The owner window: the parent given at construction or the window that was active when the
    // modal run began. Null before DoModal when no parent was given.
    QWidget* GetOwner() const { return m_owner; }

    // Menu bar (null when the template has no menu) and greying of one command.
    QMenuBar* GetMenuBar() const { return m_menuBar; }
    QAction* MenuAction(int command) const;
    void EnableMenuItem(int command, bool enabled);
    bool IsMenuItemEnabled(int command) const;

    // Registers the handler of a button or menu command.
    void OnCommand(int id, std::function<void()> handler);
    // Places the dialog when it is first shown (after the toolkit centred it over its owner).
    void PlaceOnShow(std::function<void(CDialog&)> place) { m_place = std::move(place); }
    // Runs a command as its button or menu item would (nothing when that control is disabled).
    void SendCommand(int id);

    // Message box owned by this dialog.
    int MessageBox(const QString& text, const QString& caption, platform::MsgIcon icon,
                   platform::MsgButtons buttons = platform::MsgButtons::Ok);
    // Refuses what the edit `id` holds: shows the message (exclamation icon), then puts the focus
    // on the edit with its text selected, for the user to put right; the dialog stays open.
    void RefuseEdit(int id, const QString& text, const QString& caption);

    const CDialogTemplate& Template() const { return m_template; }

    // The dialog's own routing of QDialog's slots: accept() runs OnOK(), reject() OnCancel().
    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

protected:
    virtual void DoDataExchange(CDataExchange* dx);
    // Base: runs the data exchange into the controls. Returns true when the first control of the
    // tab order should get the focus.
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnSize(int cx, int cy);

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend int RunModalThroughSeam(CDialog& dialog);
    void CreateFromTemplate();
    void CreateControl(const CControlTemplate& control);
    void CreateMenu();
    void DispatchCommand(int id);
    void CommitGridEdits();
    void LayoutClient();
    void FitCaption();

    CDialogTemplate m_template;
    QWidget* m_client = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QWidget* m_owner = nullptr;
    platform::CBaseUnits m_units;
    std::map<int, QWidget*> m_items;
    std::vector<QWidget*> m_created;  // one per template control, in template order
    std::map<int, unsigned> m_styles;
    std::map<int, QAction*> m_menuActions;
    std::map<int, std::function<void()>> m_handlers;
    std::function<void(CDialog&)> m_place;
    bool m_bPlaced = false;
    QButtonGroup* m_radioGroup = nullptr;
    ControlKind m_lastKind = ControlKind::Static;
    bool m_bCreated = false;
    bool m_bRunning = false;
};

namespace platform {

template <class T>
void BindControl(CDataExchange* dx, int id, T*& control) {
    control = dx->m_pDlg->GetItem<T>(id);
}

}  // namespace platform
