/*
 * Builds a dialog from its template, runs it modally and moves values between its controls and
 * variables. DoModal creates the controls once, calls OnInitDialog, fits the caption and hands
 * over to RunModalThroughSeam, which stays in exec until EndDialog. Buttons, menu items, Enter,
 * Esc and the close box all meet in DispatchCommand, which prefers a registered handler to OnOK
 * and OnCancel. The exchange functions serve both directions, chosen by m_bSaveAndValidate; a
 * refused number throws, and UpdateData turns that into false.
 */
#include "quarvex/platform/dialog.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QTimer>

#include "quarvex/platform/access_keys.h"
#include "quarvex/platform/controls.h"
#include "quarvex/platform/grid_ctrl.h"
#include "quarvex/platform/modal_internal.h"
#include "texts/texts.h"

namespace platform {

namespace {

// Thrown by a failed exchange; caught by UpdateData.
struct CExchangeFailure {};

// Holds the one icon shared by SetApplicationIcon and ApplicationIcon, built on the first call.
QIcon& IconStore() {
    static QIcon icon;
    return icon;
}

QIcon DrawnIcon() {
    // A plain 32x32 picture of a small tableau, used until the program sets its own.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(40, 40, 120));
    painter.setBrush(QColor(255, 255, 224));
    painter.drawRect(2, 2, 27, 27);
    // The frame runs from 2 to 29, so the two inner lines at 11 and 20 cut it into three rows and
    // three columns of 9 pixels.
    for (int i = 1; i < 3; ++i) {
        painter.drawLine(2, 2 + 9 * i, 29, 2 + 9 * i);
        painter.drawLine(2 + 9 * i, 2, 2 + 9 * i, 29);
    }
    return QIcon(pixmap);
}

// The assertion stops a debug build only. In a release build the null goes back to the exchange
// function, which then leaves both the control and the variable alone.
QWidget* RequireItem(CDataExchange* dx, int id) {
    QWidget* item = dx->m_pDlg->GetDlgItem(id);
    Q_ASSERT_X(item != nullptr, "data exchange", "no control with this identifier");
    return item;
}

}  // namespace

// Moves the window by the least distance that brings its whole frame into the available area of
// its screen, and does not move it when it already fits.
void KeepOnScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) return;
    const QRect room = screen->availableGeometry();
    // The frame: the window's own once the window manager framed it, else with the margins of
    // its owner's frame, from the same window manager.
    QRect frame = window.frameGeometry();
    const QWidget* owner =
        window.parentWidget() != nullptr ? window.parentWidget()->window() : nullptr;
    // Equal sizes mean no frame is known yet. If the owner's frame starts 30 pixels above its
    // contents, the top of this one is moved up by 30 as well, and so on for each side.
    if (frame.size() == window.size() && owner != nullptr) {
        const QRect outer = owner->frameGeometry();
        const QRect inner = owner->geometry();
        frame.adjust(outer.left() - inner.left(), outer.top() - inner.top(),
                     outer.right() - inner.right(), outer.bottom() - inner.bottom());
        // The adjustment shifted the top left corner too; it goes back to where the window stands,
        // so that only the size has grown.
        frame.moveTopLeft(window.frameGeometry().topLeft());
    }
    // QRect::right() is left + width - 1, hence the + 1: on a screen from 0 to 1919 a frame 400
    // wide may start at 1520 at most. The inner max keeps the upper bound from falling below the
    // lower one, so a frame wider than the screen starts at its left edge.
    const int x = std::clamp(frame.left(), room.left(),
                             std::max(room.left(), room.right() + 1 - frame.width()));
    const int y = std::clamp(frame.top(), room.top(),
                             std::max(room.top(), room.bottom() + 1 - frame.height()));
    if (x != frame.left() || y != frame.top()) window.move(x, y);
}

QString IntegerMessage() { return ToQ(lp::texts::Tr("Введите целое число.")); }

void SetApplicationIcon(const QIcon& icon) { IconStore() = icon; }

// The drawn icon is made on first need and kept. A null icon passed to SetApplicationIcon brings
// it back.
QIcon ApplicationIcon() {
    if (IconStore().isNull()) IconStore() = DrawnIcon();
    return IconStore();
}

// On saving, `value` changes only when the text parses. Otherwise the user sees the message, finds
// the text selected for retyping, and the exception skips the rest of DoDataExchange; variables
// exchanged before this one keep their new values.
void ExchangeInt(CDataExchange* dx, int id, int& value) {
    QWidget* item = RequireItem(dx, id);
    if (item == nullptr) return;
    if (!dx->m_bSaveAndValidate) {
        SetWindowText(item, QString::number(value));
        return;
    }
    int parsed = 0;
    if (!ParseWholeNumber(WindowText(item), parsed)) {
        ShowAppMessage(IntegerMessage(), kExclamation);
        item->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(item)) edit->selectAll();
        throw CExchangeFailure{};
    }
    value = parsed;
}

void ExchangeText(CDataExchange* dx, int id, QString& value) {
    QWidget* item = RequireItem(dx, id);
    if (item == nullptr) return;
    if (dx->m_bSaveAndValidate)
        value = WindowText(item);
    else
        SetWindowText(item, value);
}

// Goes through the QString version and converts back only when saving, so filling the controls
// never rewrites the caller's string.
void ExchangeText(CDataExchange* dx, int id, std::string& value) {
    QString text = ToQ(value);
    ExchangeText(dx, id, text);
    if (dx->m_bSaveAndValidate) value = FromQ(text);
}

// Serves any checkable button, not just check boxes.
void ExchangeCheck(CDataExchange* dx, int id, bool& value) {
    auto* button = qobject_cast<QAbstractButton*>(RequireItem(dx, id));
    if (button == nullptr) return;
    if (dx->m_bSaveAndValidate)
        value = button->isChecked();
    else
        button->setChecked(value);
}

// `index` counts the radio buttons from firstId on, starting at 0. With radio buttons 10 and 11
// followed by an edit, index 1 stands for button 11; -1 means that none is checked.
void ExchangeRadio(CDataExchange* dx, int firstId, int& index) {
    // The group: the radio button firstId and the radio buttons after it in the template, up to a
    // control that is not a radio button or that starts a new group.
    const auto& controls = dx->m_pDlg->Template().controls;
    std::vector<QRadioButton*> group;
    bool inGroup = false;
    for (const auto& c : controls) {
        // The group flag is not looked at on firstId itself, since the first button of a group
        // normally carries it; on a later button it ends the group.
        if (!inGroup) {
            if (c.id == firstId)
                inGroup = true;
            else
                continue;
        } else if (c.kind != ControlKind::RadioButton || (c.style & kGroup) != 0) {
            break;
        }
        if (auto* radio = dx->m_pDlg->GetItem<QRadioButton>(c.id)) group.push_back(radio);
    }
    if (dx->m_bSaveAndValidate) {
        index = -1;
        for (std::size_t i = 0; i < group.size(); ++i)
            if (group[i]->isChecked()) index = static_cast<int>(i);
        return;
    }
    QButtonGroup* buttons = group.empty() ? nullptr : group.front()->group();
    const bool exclusive = buttons != nullptr && buttons->exclusive();
    // An exclusive group does not let its checked button be unchecked, so with an index of -1 the
    // old choice would stay. Exclusivity is lifted while the buttons are set and then put back as
    // it was.
    if (buttons != nullptr) buttons->setExclusive(false);
    // setChecked does not emit clicked, so filling the group runs no command handler.
    for (std::size_t i = 0; i < group.size(); ++i)
        group[i]->setChecked(static_cast<int>(i) == index);
    if (buttons != nullptr) buttons->setExclusive(exclusive);
}

}  // namespace platform

using namespace platform;

// Runs the dialog's event loop. With a CModalScript installed, it also records the run and lets
// the scripted action drive the dialog in place of a user.
int RunModalThroughSeam(CDialog& dialog) {
    // Has to be set before exec, because EndDialog ignores a dialog that is not running.
    dialog.m_bRunning = true;
    detail::PushRunning(&dialog);
    CModalScript* script = CModalScript::Installed();
    std::size_t recordIndex = 0;
    bool leftOpen = false;
    if (script != nullptr) {
        CModalRecord record;
        record.kind = CModalRecord::Kind::Dialog;
        record.caption = dialog.windowTitle();
        record.ownerCaption =
            dialog.GetOwner() != nullptr ? dialog.GetOwner()->window()->windowTitle() : QString();
        CModalScript::CAnswer answer;
        const bool have = script->Take(CModalRecord::Kind::Dialog, answer);
        record.scripted = have;
        // Taken before the record is added, so it is this run's own index. Dialogs opened from
        // within this one may add records behind it, which is why the record is looked up again by
        // index after exec.
        recordIndex = script->Records().size();
        script->Record(record);
        // A zero timer fires only once an event loop runs, here the one of exec, so the action
        // finds the dialog open. If the action does not end the dialog, it is cancelled and marked
        // as left open; a script can therefore not hang on it.
        QTimer::singleShot(0, &dialog, [&dialog, &leftOpen, action = std::move(answer.action)]() {
            if (action) action(dialog);
            if (dialog.IsRunning()) {
                leftOpen = true;
                dialog.EndDialog(kCancel);
            }
        });
    }
    const int result = dialog.exec();
    detail::PopRunning(&dialog);
    dialog.m_bRunning = false;
    // The script may have been removed or exchanged during the run, so the record is completed
    // only if the same one is still installed and still holds that index.
    if (script != nullptr && CModalScript::Installed() == script &&
        recordIndex < script->Records().size()) {
        // Records are kept in the order the runs began; fill in how this one ended.
        CModalRecord& record = script->RecordAt(recordIndex);
        record.result = result;
        record.leftOpen = leftOpen;
    }
    return result;
}

CDialog::CDialog(CDialogTemplate dialogTemplate, QWidget* parent)
    : QDialog(parent), m_template(std::move(dialogTemplate)), m_owner(parent) {
    // CustomizeWindowHint turns off the default title bar buttons, so just the ones named here and
    // in the template's style are requested.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if ((m_template.style & kMaximizeBox) != 0) flags |= Qt::WindowMaximizeButtonHint;
    if ((m_template.style & kMinimizeBox) != 0) flags |= Qt::WindowMinimizeButtonHint;
    setWindowFlags(flags);
    setFont(TemplateFont(m_template.fontFace, m_template.fontPoints));
    // Measured from the font set on the line above; every later conversion from template units to
    // pixels uses these units, so the order matters.
    m_units = platform::BaseUnits(font());
    setWindowTitle(m_template.caption);
    setSizeGripEnabled(false);
    InstallAccessKeyTwins();
}

CDialog::~CDialog() = default;

// Can be called again on the same object: the controls are created the first time only, while
// OnInitDialog runs each time. Returns the result given to EndDialog.
int CDialog::DoModal() {
    if (m_owner == nullptr) m_owner = ActiveOwner();
    if (m_owner == this) m_owner = nullptr;
    // The two-argument setParent is needed because the short one resets the window flags, which
    // would take away those the constructor set.
    if (m_owner != nullptr && parentWidget() != m_owner) setParent(m_owner, windowFlags());
    CreateFromTemplate();
    const bool focusFirst = OnInitDialog();
    // OnInitDialog may have set the caption.
    FitCaption();
    if (focusFirst) {
        // Focus the first control that takes it.
        const auto children =
            m_client->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget* child : children) {
            // Tests isHidden and not isVisible, since before the dialog is shown no child counts
            // as visible.
            if (child->isEnabled() && child->focusPolicy() != Qt::NoFocus && !child->isHidden()) {
                child->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
    return RunModalThroughSeam(*this);
}

// The flag is cleared before done, so a second call on the way out does nothing and the first
// result stands.
void CDialog::EndDialog(int result) {
    if (!m_bRunning) return;
    m_bRunning = false;
    done(result);
}

// True copies the controls into the variables, false fills the controls from them. Only a refused
// exchange gives false; any other exception passes through.
bool CDialog::UpdateData(bool saveAndValidate) {
    try {
        CDataExchange dx(this, saveAndValidate);
        DoDataExchange(&dx);
        return true;
    } catch (const CExchangeFailure&) {
        return false;
    }
}

void CDialog::DoDataExchange(CDataExchange*) {}

bool CDialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

// The dialog stays open when an exchange is refused, so the user can correct the entry.
void CDialog::OnOK() {
    if (UpdateData(true)) EndDialog(kOk);
}

void CDialog::OnCancel() { EndDialog(kCancel); }

void CDialog::OnSize(int, int) {}

// Gives null for an unknown identifier. The item helpers below build on it: with such an
// identifier they change nothing, or return an empty or false value.
QWidget* CDialog::GetDlgItem(int id) const {
    const auto it = m_items.find(id);
    return it != m_items.end() ? it->second : nullptr;
}

void CDialog::SetDlgItemText(int id, const QString& text) {
    if (QWidget* item = GetDlgItem(id)) platform::SetWindowText(item, text);
}

QString CDialog::GetDlgItemText(int id) const {
    const QWidget* item = GetDlgItem(id);
    return item != nullptr ? WindowText(item) : QString();
}

// An unknown controlId takes the label's present partner away, as setBuddy then gets null.
void CDialog::SetLabelBuddy(int labelId, int controlId) {
    auto* label = qobject_cast<QLabel*>(GetDlgItem(labelId));
    if (label != nullptr) label->setBuddy(GetDlgItem(controlId));
}

void CDialog::EnableItem(int id, bool enabled) {
    if (QWidget* item = GetDlgItem(id)) item->setEnabled(enabled);
}

bool CDialog::IsItemEnabled(int id) const {
    const QWidget* item = GetDlgItem(id);
    return item != nullptr && item->isEnabled();
}

unsigned CDialog::ItemStyle(int id) const {
    const auto it = m_styles.find(id);
    return it != m_styles.end() ? it->second : 0u;
}

// Relative to the client area, not to the window, because the controls are children of m_client;
// MoveItem expects the same.
QRect CDialog::ItemRect(int id) const {
    const QWidget* item = GetDlgItem(id);
    return item != nullptr ? item->geometry() : QRect();
}

void CDialog::MoveItem(int id, const QRect& rect) {
    if (QWidget* item = GetDlgItem(id)) item->setGeometry(rect);
}

// Follows the template's order, leaving out the controls that have no identifier.
std::vector<int> CDialog::ItemIds() const {
    std::vector<int> ids;
    for (const auto& c : m_template.controls)
        if (m_items.count(c.id) != 0) ids.push_back(c.id);
    return ids;
}

QRect CDialog::GetClientRect() const {
    return m_client != nullptr ? QRect(QPoint(0, 0), m_client->size()) : QRect();
}

QAction* CDialog::MenuAction(int command) const {
    const auto it = m_menuActions.find(command);
    return it != m_menuActions.end() ? it->second : nullptr;
}

void CDialog::EnableMenuItem(int command, bool enabled) {
    if (QAction* action = MenuAction(command)) action->setEnabled(enabled);
}

bool CDialog::IsMenuItemEnabled(int command) const {
    const QAction* action = MenuAction(command);
    return action != nullptr && action->isEnabled();
}

// A second handler for the same identifier replaces the first. One registered for kOk or kCancel
// takes the place of OnOK or OnCancel.
void CDialog::OnCommand(int id, std::function<void()> handler) {
    m_handlers[id] = std::move(handler);
}

// Runs a command as if the user chose it, so a disabled menu item or control blocks it. An
// identifier that belongs to neither is passed on.
void CDialog::SendCommand(int id) {
    if (const QAction* action = MenuAction(id); action != nullptr && !action->isEnabled()) return;
    if (const QWidget* item = GetDlgItem(id); item != nullptr && !item->isEnabled()) return;
    DispatchCommand(id);
}

int CDialog::MessageBox(const QString& text, const QString& caption, MsgIcon icon,
                        MsgButtons buttons) {
    return ShowMessage(this, text, caption, icon, buttons);
}

void CDialog::RefuseEdit(int id, const QString& text, const QString& caption) {
    // The message comes first, because the focus has to go to the edit after the box has closed.
    MessageBox(text, caption, kExclamation);
    if (QWidget* item = GetDlgItem(id)) {
        item->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(item)) edit->selectAll();
    }
}

void CDialog::DispatchCommand(int id) {
    // Open cell edits are ended before the handler runs, whichever way the command came in.
    CommitGridEdits();
    const auto it = m_handlers.find(id);
    if (it != m_handlers.end() && it->second) {
        it->second();
        return;
    }
    if (id == kOk)
        OnOK();
    else if (id == kCancel)
        OnCancel();
}

void CDialog::CommitGridEdits() {
    if (m_client == nullptr) return;
    for (CGridCtrl* grid : m_client->findChildren<CGridCtrl*>()) grid->EndEditing();
}

void CDialog::CreateFromTemplate() {
    if (m_bCreated) return;
    m_bCreated = true;
    if (!m_template.menu.empty()) CreateMenu();
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    // CreateControl appends exactly one entry to m_created, so m_created[i] belongs to
    // controls[i]; the search for label partners below depends on it.
    for (const auto& control : m_template.controls) CreateControl(control);
    // A label with an access key gives the focus to the control after it in the template that
    // takes the focus (SetLabelBuddy names another one).
    const auto& controls = m_template.controls;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].kind != ControlKind::Static || (controls[i].style & kNoPrefix) != 0 ||
            AccessKeyOf(controls[i].text).isNull())
            continue;
        auto* label = qobject_cast<QLabel*>(m_created[i]);
        for (std::size_t j = i + 1; j < controls.size() && label != nullptr; ++j) {
            // Group boxes and spin buttons are passed over because they take no focus. In the
            // order label, group box, edit, the label's partner is the edit.
            if (m_created[j] != nullptr && m_created[j]->focusPolicy() != Qt::NoFocus &&
                controls[j].kind != ControlKind::Static) {
                label->setBuddy(m_created[j]);
                break;
            }
        }
    }
    const int clientWidth = DluToPixelsX(m_template.cx, m_units);
    const int clientHeight = DluToPixelsY(m_template.cy, m_units);
    const int menuHeight = m_menuBar != nullptr ? m_menuBar->sizeHint().height() : 0;
    if ((m_template.style & kResizable) != 0) {
        // The menu's height is added on top, so the client area keeps the full height the template
        // asks for.
        resize(clientWidth, clientHeight + menuHeight);
    } else {
        setFixedSize(clientWidth, clientHeight + menuHeight);
    }
    LayoutClient();
}

void CDialog::CreateMenu() {
    m_menuBar = new QMenuBar(this);
    // Keeps the bar inside the window on every desktop, where LayoutClient reserves room for it.
    m_menuBar->setNativeMenuBar(false);
    for (const auto& popup : m_template.menu) {
        QMenu* menu = m_menuBar->addMenu(popup.text);
        for (const auto& item : popup.items) {
            // An item without text stands for a separator; it gets no action and no command.
            if (item.text.isEmpty()) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(item.text);
            if (!item.shortcut.isEmpty()) action->setShortcut(item.shortcut);
            const int command = item.command;
            connect(action, &QAction::triggered, this,
                    [this, command]() { DispatchCommand(command); });
            // If two items share a command, MenuAction and EnableMenuItem reach the later one
            // only.
            m_menuActions[command] = action;
        }
    }
    // F10 opens the first menu, as in other desktop programs; Alt alone highlights the bar
    // (the toolkit's own keyboard navigation). Esc in an open menu closes the menu only: the
    // menu takes the key, so it never reaches the dialog's own Esc.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, [this] {
        const auto actions = m_menuBar->actions();
        if (!actions.isEmpty()) m_menuBar->setActiveAction(actions.front());
    });
}

// Creates one control as a child of m_client, then places it, applies its disabled and hidden
// styles and registers its identifier. Since the controls are made in template order, that is also
// the order in which Tab visits them.
void CDialog::CreateControl(const CControlTemplate& c) {
    QWidget* widget = nullptr;
    switch (c.kind) {
        case ControlKind::Static: {
            auto* label = new CStatic(m_client);
            // Otherwise a text that looks like markup would be drawn as rich text.
            label->setTextFormat(Qt::PlainText);
            Qt::Alignment align = Qt::AlignLeft;
            if ((c.style & kCenter) != 0) align = Qt::AlignHCenter;
            // Tested after kCenter, so kRight wins when both are given.
            if ((c.style & kRight) != 0) align = Qt::AlignRight;
            align |= (c.style & kCenterImage) != 0 ? Qt::AlignVCenter : Qt::AlignTop;
            label->setAlignment(align);
            label->setWordWrap((c.style & kWordWrap) != 0);
            label->setText(c.text);
            widget = label;
            break;
        }
        case ControlKind::Icon: {
            auto* label = new CStatic(m_client);
            label->setPixmap(ApplicationIcon().pixmap(32, 32));
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            widget = label;
            break;
        }
        case ControlKind::Edit:
            if ((c.style & kMultiLine) != 0) {
                auto* edit = new CMultiLineEdit(m_client);
                edit->setReadOnly((c.style & kReadOnly) != 0);
                // Read-only, it still shows a caret the arrow keys move, as the desktop's
                // read-only edits do: the only sign that the keyboard focus is in it.
                if (edit->isReadOnly())
                    edit->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                                  Qt::TextSelectableByKeyboard);
                edit->SetWindowText(c.text);
                widget = edit;
            } else {
                auto* edit = new CEdit(m_client);
                edit->setReadOnly((c.style & kReadOnly) != 0);
                edit->setText(c.text);
                widget = edit;
            }
            break;
        case ControlKind::PushButton: {
            auto* button = new CButton(m_client);
            button->setText(c.text);
            // In a QDialog push buttons are auto-default by default, and the focused one would
            // become the default button; Enter looks for the one the template marks.
            button->setAutoDefault(false);
            button->setDefault((c.style & kDefault) != 0);
            const int id = c.id;
            connect(button, &QPushButton::clicked, this, [this, id]() { DispatchCommand(id); });
            widget = button;
            break;
        }
        case ControlKind::CheckBox: {
            auto* box = new CCheckBox(m_client);
            box->setText(c.text);
            const int id = c.id;
            // Uses clicked, which setChecked does not emit, so ExchangeCheck can fill the box
            // without running its command. A box with no handler sends nothing at all.
            connect(box, &QCheckBox::clicked, this, [this, id]() {
                if (m_handlers.count(id) != 0) DispatchCommand(id);
            });
            widget = box;
            break;
        }
        case ControlKind::RadioButton: {
            auto* radio = new CRadioButton(m_client);
            radio->setText(c.text);
            // A new group starts at a kGroup button or after any other kind of control.
            // ExchangeRadio ends its group by the same two conditions, so the two must be changed
            // together.
            if (m_radioGroup == nullptr || (c.style & kGroup) != 0 ||
                m_lastKind != ControlKind::RadioButton) {
                m_radioGroup = new QButtonGroup(this);
                m_radioGroup->setExclusive(true);
            }
            m_radioGroup->addButton(radio);
            const int id = c.id;
            connect(radio, &QRadioButton::clicked, this, [this, id]() {
                if (m_handlers.count(id) != 0) DispatchCommand(id);
            });
            widget = radio;
            break;
        }
        case ControlKind::GroupBox: {
            auto* box = new CGroupBox(m_client);
            box->setTitle(c.text);
            // The frame is a sibling of the controls it surrounds and may lie above them; mouse
            // events have to pass through to reach them.
            box->setAttribute(Qt::WA_TransparentForMouseEvents);
            box->setFocusPolicy(Qt::NoFocus);
            widget = box;
            break;
        }
        case ControlKind::ComboBox: {
            auto* combo = new CComboBox(m_client);
            combo->SetSorted((c.style & kSort) != 0);
            widget = combo;
            break;
        }
        case ControlKind::Spin: {
            auto* spin = new CSpinButtonCtrl(m_client);
            spin->SetArrowKeys((c.style & kArrowKeys) != 0);
            widget = spin;
            break;
        }
        case ControlKind::Grid: widget = new CGridCtrl(m_client); break;
        case ControlKind::Custom:
            widget = c.factory ? c.factory(m_client) : new QWidget(m_client);
            // A factory may return a widget with another parent. It has to be a child of the
            // client area for its position to count from there and for the searches through
            // m_client to find it.
            if (widget->parentWidget() != m_client) widget->setParent(m_client);
            // An empty template text is not written, so a text the factory has set remains.
            if (c.text.size() > 0) platform::SetWindowText(widget, c.text);
            break;
    }
    // Remembered for the next call, where a radio button checks whether it follows another one.
    m_lastKind = c.kind;
    m_created.push_back(widget);
    QRect rect = MapDialogRect(QRect(c.x, c.y, c.cx, c.cy));
    if (c.kind == ControlKind::ComboBox) {
        // The template's height is that of the opened list; the box itself is one line high.
        rect.setHeight(std::min(rect.height(), widget->sizeHint().height()));
    } else if (c.kind == ControlKind::Icon) {
        // An icon control takes the size of its icon.
        rect.setSize(QSize(32, 32));
    } else if (c.kind == ControlKind::Static && (c.style & kWordWrap) == 0) {
        // The faces standing in for the template's font draw some Cyrillic words a few pixels
        // wider than the box the layout gives them; a one-line label grows to its text (away from
        // the side it is aligned to) rather than cut its last letter.
        const QFontMetrics metrics(font());
        // An access key's '&' is not drawn.
        QString shown = c.text;
        if ((c.style & kNoPrefix) == 0 && !AccessKeyOf(shown).isNull())
            shown.remove(shown.indexOf(QLatin1Char('&')), 1);
        // The larger of the two widths, because a slanted or overhanging last letter can be drawn
        // beyond the text's advance.
        const int needed = std::max(metrics.horizontalAdvance(shown),
                                    metrics.tightBoundingRect(shown).right() + 1);
        const int excess = needed - rect.width();
        if (excess > 0) {
            if ((c.style & kCenter) != 0)
                rect.adjust(-excess / 2, 0, excess - excess / 2, 0);
            else if ((c.style & kRight) != 0)
                rect.adjust(-excess, 0, 0, 0);
            else
                rect.adjust(0, 0, excess, 0);
        }
    }
    widget->setGeometry(rect);
    if ((c.style & kDisabled) != 0) widget->setEnabled(false);
    if ((c.style & kHidden) != 0) widget->hide();
    // 0 and -1 mark controls without an identifier, which GetDlgItem cannot find. If an identifier
    // is repeated, emplace keeps the first control and its style.
    if (c.id != 0 && c.id != -1) {
        widget->setObjectName(QStringLiteral("item%1").arg(c.id));
        m_items.emplace(c.id, widget);
        m_styles.emplace(c.id, c.style);
    }
}

// Puts the menu bar across the top and the client area below it. Does nothing before the controls
// exist, as resize events may come earlier.
void CDialog::LayoutClient() {
    if (m_client == nullptr) return;
    const int menuHeight = m_menuBar != nullptr ? m_menuBar->sizeHint().height() : 0;
    if (m_menuBar != nullptr) m_menuBar->setGeometry(0, 0, width(), menuHeight);
    // A fixed dialog widened for its caption keeps its controls in the middle.
    const int templateWidth = DluToPixelsX(m_template.cx, m_units);
    const bool widened = (m_template.style & kResizable) == 0 && width() > templateWidth;
    const int clientWidth = widened ? templateWidth : width();
    // A template 300 wide in a dialog widened to 400 starts at 50. Unless it was widened this way,
    // the client area takes the full width.
    m_client->setGeometry((width() - clientWidth) / 2, menuHeight, clientWidth,
                          std::max(0, height() - menuHeight));
}

// Widens the dialog when its title needs more room, and never narrows it.
void CDialog::FitCaption() {
    const int needed = CaptionFitWidth(windowTitle());
    if (width() >= needed) return;
    if ((m_template.style & kResizable) != 0) {
        resize(needed, height());
    } else {
        setFixedSize(needed, height());
    }
    // Called directly because Qt holds back the resize event of a window that is still hidden.
    LayoutClient();
}

// Enter presses the focused push button, else the default button, else sends kOk. Esc sends
// kCancel. Both go through DispatchCommand or a click, so registered handlers see them.
void CDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            event->accept();
            DispatchCommand(kCancel);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            event->accept();
            if (auto* focused = qobject_cast<QPushButton*>(focusWidget());
                focused != nullptr && focused->isEnabled() && focused->window() == this) {
                focused->click();
                return;
            }
            if (m_client != nullptr) {
                for (QPushButton* button : m_client->findChildren<QPushButton*>()) {
                    if (button->isDefault()) {
                        // A disabled default button still uses up Enter; the key must not fall
                        // through to kOk and get round it.
                        if (button->isEnabled()) button->click();
                        return;
                    }
                }
            }
            DispatchCommand(kOk);
            return;
        }
        default: {
            // Ctrl+Tab and F6 move on as Tab does (a grid takes them first to leave itself).
            const int leave = CGridCtrl::LeaveKey(*event);
            if (leave != 0) {
                event->accept();
                // The sign of LeaveKey gives the direction: positive moves forward, negative back.
                focusNextPrevChild(leave > 0);
                return;
            }
            // Calls QWidget and skips QDialog, whose own handler has its ideas of Enter and Esc.
            QWidget::keyPressEvent(event);
        }
    }
}

// While the dialog runs, the close box only asks for kCancel, and a handler may decide to keep the
// dialog open; hence the event is ignored. After EndDialog has cleared m_bRunning, closing is
// accepted.
void CDialog::closeEvent(QCloseEvent* event) {
    if (!m_bRunning) {
        event->accept();
        return;
    }
    event->ignore();
    DispatchCommand(kCancel);
}

void CDialog::showEvent(QShowEvent* event) {
    // Placed on the first showing only. Spontaneous events come from the window system, for
    // instance when a minimized window is restored, and must not move a window the user has put
    // elsewhere.
    if (!m_bPlaced && !event->spontaneous()) {
        m_bPlaced = true;
        if (m_place) m_place(*this);
        // Runs after m_place, so a position chosen there is also brought onto the screen.
        KeepOnScreen(*this);
    }
    QDialog::showEvent(event);
}

void CDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayoutClient();
    // OnSize gets the size of the client area without the menu, after LayoutClient has set it, so
    // an override can place its controls by these numbers.
    if (m_client != nullptr) OnSize(m_client->width(), m_client->height());
}
