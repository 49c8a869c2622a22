/*
 * Keeps the list of forms, runs the message loop and shows message boxes. Forms register in
 * creation order; the first becomes the main form, and closing it leads through OnClosed to
 * Terminate. DestroyForms resets this state, so a new set of forms can be created and run
 * afterwards.
 */
#include "simplex/platform/application.h"

#include "simplex/platform/form.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace {

// A local static is built on first use, so the answerer exists whenever it is asked for.
TMessageAnswerer& Answerer() {
    static TMessageAnswerer answerer;
    return answerer;
}

TApplication theApplication;
TScreen theScreen;

QMessageBox::Icon QtIcon(TMsgIcon icon) {
    switch (icon) {
        case TMsgIcon::Information: return QMessageBox::Information;
        case TMsgIcon::Warning: return QMessageBox::Warning;
        case TMsgIcon::Error: return QMessageBox::Critical;
        case TMsgIcon::Question: return QMessageBox::Question;
        case TMsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

TApplication* Application = &theApplication;
TScreen* Screen = &theScreen;

void SetMessageAnswerer(TMessageAnswerer answerer) { Answerer() = std::move(answerer); }

int TScreen::Width() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen both sizes are 0.
    return screen != nullptr ? screen->geometry().width() : 0;
}

int TScreen::Height() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().height() : 0;
}

void TApplication::Register(TForm* form) {
    if (m_mainForm == nullptr) {
        m_mainForm = form;
    }
    m_forms.push_back(form);
    // Runs last: by now the form is listed and CreateForm has stored its pointer, so the creation
    // handler can use both.
    form->DoCreate();
}

void TApplication::Run() {
    if (m_mainForm == nullptr || m_terminated) {
        return;
    }
    // The end of the loop is tied to the main form alone; hiding or closing other windows must not
    // quit.
    QApplication::setQuitOnLastWindowClosed(false);
    m_mainForm->OnClosed = [this] { Terminate(); };
    m_mainForm->Show();
    // The main form may already have closed while being shown. quit() has no effect before exec()
    // starts, so entering the loop then would leave it running.
    if (!m_terminated) {
        QApplication::exec();
    }
}

void TApplication::Terminate() {
    m_terminated = true;
    QApplication::quit();
}

int TApplication::MessageBox(const QString& text, const QString& caption, TMsgIcon icon,
                             TMsgButtons buttons) {
    TMessageRecord record{caption.isEmpty() ? Title : caption, text, icon, buttons};
    // An installed answerer gets the record with the title already filled in, and its result is
    // returned unchanged.
    if (Answerer()) {
        return Answerer()(record);
    }
    QMessageBox box(QtIcon(icon), record.caption, record.text);
    switch (buttons) {
        case TMsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case TMsgButtons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case TMsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    }
    switch (box.exec()) {
        case QMessageBox::Ok: return mrOk;
        case QMessageBox::Cancel: return mrCancel;
        case QMessageBox::Yes: return mrYes;
        case QMessageBox::No: return mrNo;
        // Any other result counts as mrOk when OK was the sole choice, and as mrCancel otherwise,
        // even for a Yes/No box.
        default: return buttons == TMsgButtons::Ok ? mrOk : mrCancel;
    }
}

void TApplication::ShowException(const QString& message) {
    MessageBox(message, Title, TMsgIcon::Error);
}

void TApplication::DestroyForms() {
    // Newest first, so the main form goes last.
    for (auto it = m_forms.rbegin(); it != m_forms.rend(); ++it) {
        delete *it;
    }
    m_forms.clear();
    m_mainForm = nullptr;
    m_terminated = false;
}
