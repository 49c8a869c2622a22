// Dialog templates: what a dialog window looks like before it is created, written in dialog units
// the way the program's dialogs are laid out, and the conversion of dialog units into pixels.
//
// A template is plain data: caption, client size, font, frame style, optional menu, and the list of
// controls with their identifiers, kinds, texts, positions and sizes. CDialog (dialog.h) creates the
// Qt widgets from it when its modal run starts; each control is then reached by its identifier.
//
// Dialog units follow the usual rule: one horizontal unit is a quarter of the average character
// width of the dialog's font, one vertical unit an eighth of its character height. So a layout
// written for one font keeps its proportions when the font (and with it every control) is larger.
#pragma once

#include <QFont>
#include <QKeySequence>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QWidget;

// Kind of a control in a template; decides the widget class CDialog creates (controls.h).
enum class ControlKind {
    Static,      // CStatic: a text label (styles kCenter, kNoPrefix, kWordWrap)
    Icon,        // CStatic showing the application icon
    Edit,        // CEdit: one-line edit (kMultiLine makes a CMultiLineEdit, kReadOnly read-only)
    PushButton,  // CButton (kDefault makes it the default button)
    CheckBox,    // CCheckBox, automatic
    RadioButton,  // CRadioButton, automatic; consecutive radio buttons form one group (kGroup starts a new one)
    GroupBox,  // CGroupBox: a titled frame; it contains nothing, the controls inside are siblings
    ComboBox,  // CComboBox: drop-down list (kSort keeps the items sorted)
    Spin,      // CSpinButtonCtrl: up/down arrows working on a partner edit
    Grid,      // CGridCtrl: the text grid
    Custom,    // made by CControlTemplate::factory (a control class of the window's own)
};

// Style bits of a control template.
enum ControlStyle : unsigned {
    kNoStyle = 0,
    kCenter = 1u << 0,  // static: centred text
    // static: '&' is shown as it is; without it the letter after an '&' is the label's access
    // key, which gives the focus to its partner (CDialog::SetLabelBuddy)
    kNoPrefix = 1u << 1,
    kWordWrap = 1u << 2,   // static: the text breaks into lines
    kMultiLine = 1u << 3,  // edit: several lines
    kReadOnly = 1u << 4,   // edit: the user cannot change the text
    kDefault = 1u << 5,    // push button: pressed by Enter when no other button has the focus
    kGroup = 1u << 6,      // radio button: first of a new group
    kSort = 1u << 7,       // combo box: items kept in sorted order
    kArrowKeys = 1u << 8,  // spin: the Up and Down keys in the partner edit step it
    kClipSiblings =
        1u << 9,  // the control clips its siblings (a layout helper may let such controls overlap)
    kDisabled = 1u << 10,     // created disabled
    kHidden = 1u << 11,       // created hidden
    kCenterImage = 1u << 12,  // static: text centred vertically
    kRight = 1u << 13,        // static: right-aligned text
};

struct CControlTemplate {
    int id = 0;  // identifier; 0 or -1 for controls nobody refers to (labels, frames)
    ControlKind kind = ControlKind::Static;
    QString text;
    int x = 0, y = 0, cx = 0, cy = 0;  // position and size in dialog units
    unsigned style = kNoStyle;
    // For ControlKind::Custom: creates the widget as a child of parent (the dialog's client area).
    std::function<QWidget*(QWidget* parent)> factory = {};
};

// Menu texts mark their access key with '&' ("&Открыть": Alt+О in the open menu; "&&" is a
// literal '&'), as the toolkit does.
struct CMenuItemTemplate {
    QString text;                // empty text: a separator
    int command = 0;             // command identifier routed to the window's command handlers
    QKeySequence shortcut = {};  // a key that runs the command from anywhere in the window
};

struct CMenuPopupTemplate {
    QString text;  // with its access key: "&Файл" opens on Alt+Ф
    std::vector<CMenuItemTemplate> items;
};

// Frame styles of a dialog.
enum DialogStyle : unsigned {
    kModalFrame = 0,         // fixed size, caption, close box
    kResizable = 1u << 0,    // sizing border
    kMaximizeBox = 1u << 1,  // maximise button
    kMinimizeBox = 1u << 2,  // minimise button
};

struct CDialogTemplate {
    int id = 0;  // resource number, for reference only
    QString caption;
    int cx = 0, cy = 0;  // client size in dialog units
    QString fontFace = QStringLiteral("MS Sans Serif");
    int fontPoints = 8;
    unsigned style = kModalFrame;
    std::vector<CControlTemplate> controls;
    std::vector<CMenuPopupTemplate> menu;  // empty: no menu bar
};

namespace platform {

// The font a template names, with a face of this machine standing in for a face it lacks
// ("MS Sans Serif" becomes a sans-serif face with Cyrillic letters, "Times New Roman" its metric twin).
QFont TemplateFont(const QString& face, int points);

// Base units of a font in pixels: average character width and character height.
struct CBaseUnits {
    int cx = 0;
    int cy = 0;
};
CBaseUnits BaseUnits(const QFont& font);

// Dialog units to pixels for the given base units (rounded to the nearest pixel).
int DluToPixelsX(int dlu, const CBaseUnits& units);
int DluToPixelsY(int dlu, const CBaseUnits& units);
QRect DluToPixels(const QRect& dlu, const CBaseUnits& units);

}  // namespace platform
