// The application object, the screen and message boxes of the simplex window layer.
//
// Every message box goes through TApplication::MessageBox. A test installs an answerer with
// SetMessageAnswerer: the box is then not shown; the answerer receives what the box would have said
// and returns the button the test chose.
#pragma once

#include <QString>

#include <functional>
#include <vector>

class TForm;

enum class TMsgIcon { None, Information, Warning, Error, Question };

// Buttons a box offers and the answer it returns.
enum class TMsgButtons { Ok, OkCancel, YesNo };
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

struct TMessageRecord {
    QString caption;
    QString text;
    TMsgIcon icon = TMsgIcon::None;
    TMsgButtons buttons = TMsgButtons::Ok;
};

using TMessageAnswerer = std::function<int(const TMessageRecord&)>;

// Installs (or, with an empty function, removes) the answerer of every message box.
void SetMessageAnswerer(TMessageAnswerer answerer);

// The size of the primary screen in pixels.
class TScreen {
public:
    int Width() const;
    int Height() const;
};

class TApplication {
public:
    // Title of the program: heads message boxes whose caption is left empty.
    QString Title;

    // Makes a form of type T, stores it in `ref` and runs its creation handler. The first form made
    // becomes the main form; closing the main form ends Run.
    template <typename T>
    void CreateForm(T*& ref) {
        ref = new T();
        Register(ref);
    }

    TForm* MainForm() const { return m_mainForm; }

    // Shows the main form and runs the message loop until the main form closes or Terminate.
    void Run();
    // Ends the message loop at once.
    void Terminate();
    bool Terminated() const { return m_terminated; }

    // Shows a message box (caption empty: the title) and returns the button pressed (TModalResult).
    int MessageBox(const QString& text, const QString& caption, TMsgIcon icon,
                   TMsgButtons buttons = TMsgButtons::Ok);
    // The box in which an operation that failed reports its message: the title and an error icon.
    void ShowException(const QString& message);

    // Frees every form made by CreateForm, newest first, and forgets the main form.
    void DestroyForms();

private:
    void Register(TForm* form);

    TForm* m_mainForm = nullptr;
    std::vector<TForm*> m_forms;
    bool m_terminated = false;
};

extern TApplication* Application;
extern TScreen* Screen;
