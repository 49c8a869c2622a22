// Every modal run of the program goes through here: dialogs (CDialog::DoModal), message boxes, file
// dialogs, the warning beep and the opening of links. This is the seam where a test answers instead
// of a person.
//
// Without a script installed, each call does what a user sees: a real modal dialog, a QMessageBox,
// a QFileDialog, QApplication::beep, QDesktopServices::openUrl.
//
// With a CModalScript installed (tests), nothing waits for a person:
//   - a message box is not shown; it is recorded (caption, text, icon, owner) and returns the
//     answer the script chose (OK when it chose none);
//   - a dialog runs its real modal loop (OnInitDialog, shown, taking input), and the script's action
//     runs inside that loop: it types into the dialog's controls and presses its buttons as a user
//     would. If the action returns with the dialog still open, the dialog is closed with Cancel and
//     the run is recorded as left open;
//   - a file dialog is not shown; it returns the path the script chose (or Cancel), after the same
//     completion a real file dialog does (default extension added, overwrite question asked through
//     a message box of this seam);
//   - a beep is recorded; a link is recorded and "opened" with the result code the script chose.
// Answers are taken in the order they were queued. A modal run whose kind differs from the next
// queued answer, or that finds the queue empty, is recorded as unscripted and gets the default
// answer (message: OK, dialog: Cancel, file dialog: Cancel, link: success), so that a test fails by
// its assertions instead of hanging.
#pragma once

#include <QString>

#include <deque>
#include <functional>
#include <vector>

class QWidget;
class CDialog;

namespace platform {

// Results of modal runs, as the program's dialogs return them.
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kYes = 6;
inline constexpr int kNo = 7;

enum class MsgIcon { None, Information, Warning, Error, Question };
// The exclamation icon of input faults is the warning icon.
inline constexpr MsgIcon kExclamation = MsgIcon::Warning;

// YesNoCancel: "Да", "Нет", "Отмена" (access keys Д, Н, О); Esc and the close box answer "Отмена".
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };

// A message box owned by a window (owner may be null: then the running modal window owns it).
// Shows the text, the caption, the icon and the buttons; returns kOk, kCancel, kYes or kNo.
int ShowMessage(QWidget* owner, const QString& text, const QString& caption, MsgIcon icon,
                MsgButtons buttons = MsgButtons::Ok);

// A message box of the application: the same, with the application's title as caption.
int ShowAppMessage(const QString& text, MsgIcon icon, MsgButtons buttons = MsgButtons::Ok);

// The application's title: the base name of the program file (QCoreApplication::applicationName).
QString ApplicationTitle();

// The width a window needs for the window manager to show its caption whole: the caption in the
// bold title font, beside the icon and up to three buttons of the title bar. A message box is
// widened to it before it is shown, and so is a dialog narrower than that when it opens (its
// controls stay centred).
int CaptionFitWidth(const QString& caption);

// The warning beep.
void Beep();

// Opens a link (a web address or a "mailto:" address) with the desktop's default handler.
// Returns a result code: above 32 is success; 31 means no handler took the link.
inline constexpr int kUrlOpened = 33;
inline constexpr int kUrlNoHandler = 31;
int OpenUrl(const QString& url);

// The window that owns a dialog or message box created without a parent: the innermost modal
// dialog that is running, or else the application's active window (may be null).
QWidget* ActiveOwner();

// What the seam saw of one modal run.
struct CModalRecord {
    enum class Kind { Dialog, Message, FileDialog, Beep, Url };
    Kind kind = Kind::Message;
    QString caption;  // dialog or message box caption; file dialog title
    QString text;  // message text; for a link the URL; file dialog: the name or folder it starts in
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;  // message box: the buttons it offers
    int result = 0;                       // what the run returned
    QString path;                         // file dialog: the path returned (empty on Cancel)
    QString ownerCaption;                 // caption of the owning window, empty when none
    bool scripted = true;                 // false when the script had no fitting answer
    bool leftOpen = false;                // dialog: the action returned with the dialog still open
};

class CModalScript {
public:
    using DialogAction = std::function<void(CDialog&)>;

    // Installs the script; only one may be installed at a time.
    CModalScript();
    // Uninstalls it.
    ~CModalScript();
    CModalScript(const CModalScript&) = delete;
    CModalScript& operator=(const CModalScript&) = delete;

    // Queue the answer to the next modal run.
    CModalScript& Dialog(DialogAction action);
    CModalScript& Message(int answer = kOk);
    CModalScript& File(const QString& path);
    CModalScript& FileCancel();
    CModalScript& Url(int resultCode);

    // Called with each message box the script answers, built as a person would see it (not
    // shown), so that a test can save a picture of it.
    using MessageLookFn = std::function<void(QWidget& box, const CModalRecord& record)>;
    void SetMessageLook(MessageLookFn look) { m_messageLook = std::move(look); }
    const MessageLookFn& MessageLook() const { return m_messageLook; }

    const std::vector<CModalRecord>& Records() const { return m_records; }
    // The records of one kind, in order.
    std::vector<CModalRecord> Records(CModalRecord::Kind kind) const;
    // Queued answers nobody took.
    int Pending() const { return static_cast<int>(m_queue.size()); }
    // Modal runs that found no fitting answer.
    int Unscripted() const;

    // The installed script, or null (used by the layer).
    static CModalScript* Installed();

    struct CAnswer {
        CModalRecord::Kind kind;
        int value = 0;
        QString path;
        DialogAction action;
    };
    // Takes the next answer if it is of the given kind (used by the layer).
    bool Take(CModalRecord::Kind kind, CAnswer& answer);
    void Record(CModalRecord record) { m_records.push_back(std::move(record)); }
    CModalRecord& RecordAt(std::size_t index) { return m_records.at(index); }

private:
    std::deque<CAnswer> m_queue;
    std::vector<CModalRecord> m_records;
    MessageLookFn m_messageLook;
};

}  // namespace platform
