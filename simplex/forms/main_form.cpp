#include "simplex/forms/main_form.h"

#include "simplex/forms/data_form.h"
#include "simplex/forms/op_form.h"
#include "simplex/forms/opt_form.h"
#include "simplex/forms/splash_form.h"
#include "simplex/platform/application.h"
#include "simplex/platform/controls.h"
#include "simplex/platform/main_menu.h"
#include "simplex/platform/progress_panel.h"
#include "simplex/platform/status_bar.h"
#include "simplex/platform/string_grid.h"
#include "simplex/solver/float_text.h"
#include "simplex/solver/run_texts.h"
#include "simplex/solver/tableau_texts.h"
#include "simplex/solver/two_searches.h"
#include "texts/texts.h"

#include <QEventLoop>
#include <QMenuBar>
#include <QThread>
#include <QTimer>

#include <exception>
#include <string>

using lp::texts::Fill;
using lp::texts::Tr;

TAnswerForm* AnswerForm = nullptr;
std::unique_ptr<simplex::TSimpTable> OpTable;
std::unique_ptr<simplex::TSimpTable> OptTable;

namespace {

std::function<void(int)>& StepHook() {
    static std::function<void(int)> hook;
    return hook;
}

// The typed data as plain texts, so that the run's thread reads no control.
simplex::TDataTexts CopyOf(const simplex::TDataSource& data) {
    simplex::TDataTexts texts;
    texts.RowNum = data.RowCount();
    texts.ColNum = data.ColCount();
    for (std::int32_t row = 0; row < texts.RowNum; ++row) {
        for (std::int32_t col = 0; col < texts.ColNum; ++col)
            texts.A[row][col] = data.TextA(col, row);
        texts.B[row] = data.TextB(row);
    }
    for (std::int32_t col = 0; col < texts.ColNum; ++col) texts.C[col] = data.TextC(col);
    return texts;
}

// The tableaux of a search as a window's grid reads them: each text made when the grid asks.
class TTableauGridTexts : public TGridTexts {
public:
    explicit TTableauGridTexts(const simplex::TSimpTable& table) : m_texts(table) {}
    int ColCount() const override { return m_texts.ColCount(); }
    int RowCount() const override { return m_texts.RowCount(); }
    int FixedRows() const { return m_texts.FixedRows(); }
    QString Cell(int col, int row) const override {
        return QString::fromStdString(m_texts.Cell(col, row));
    }
    std::vector<double> WidestTexts(
        int firstRow, const std::function<double(QStringView text)>& width) const override {
        return m_texts.WidestTexts(firstRow, [&width](std::string_view text) {
            return width(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        });
    }

private:
    simplex::TTableauTexts m_texts;
};

// Shows every tableau of a search in the window's grid: counts, sizes, the fixed row and the cells.
void ShowTableIn(const simplex::TSimpTable& table, TStringGrid& grid) {
    auto texts = std::make_shared<TTableauGridTexts>(table);
    const int fixedRows = texts->FixedRows();
    grid.SetFixedRows(0);
    grid.SetTexts(std::move(texts));
    grid.SetDefaultColWidth(simplex::kResultColWidth);
    grid.SetDefaultRowHeight(simplex::kResultRowHeight);
    grid.SetFixedRows(fixedRows);
    // A number cut at the column's edge would read as another number.
    grid.FitColumnsToTexts();
}

void ReportTo(const simplex::TSimpTable& table, TStatusBar& status, bool optimal,
              std::vector<std::string>& log) {
    std::string panel = status.PanelText(1).toStdString();
    table.Report(log, panel, optimal);
    status.SetPanelText(1, QString::fromStdString(panel));
}

}  // namespace

TAnswerForm::TAnswerForm() {
    SetCaption(QString::fromUtf8(Tr("Симплекс метод")));
    MainMenu1 = std::make_unique<TMainMenu>(this);
    FileItem = MainMenu1->Add(QString::fromUtf8(Tr("&Файл")));
    DataItem = FileItem->Add(QString::fromUtf8(Tr("&Исходные данные")));
    LineItem = FileItem->Add(QStringLiteral("-"));
    ExitItem = FileItem->Add(QString::fromUtf8(Tr("&Выход")));
    WindowItem = MainMenu1->Add(QString::fromUtf8(Tr("&Окна")));
    OpItem = WindowItem->Add(QString::fromUtf8(Tr("&Опорное решение")));
    OptItem = WindowItem->Add(QString::fromUtf8(Tr("О&птимальное решение")));
    HelpItem = MainMenu1->Add(QString::fromUtf8(Tr("&Справка")));
    AboutItem = HelpItem->Add(QString::fromUtf8(Tr("О &программе")));
    SetMenu(MainMenu1.get());

    Monitor = new TMemo(Client());
    AlignClient(Monitor);
    Progress = std::make_unique<TProgressPanel>(Monitor);
    Progress->OnStop = [this] {
        m_stopAsked = true;
        Progress->SetText(QString::fromUtf8(Tr("Остановка…")));
    };

    OnCreate = [this] { PutCoord(); };
    OnShow = [this] { FormShow(); };
    DataItem->OnClick = [this] { DataItemClick(); };
    ExitItem->OnClick = [this] { ExitItemClick(); };
    OpItem->OnClick = [this] { OpItemClick(); };
    OptItem->OnClick = [this] { OptItemClick(); };
    AboutItem->OnClick = [this] { AboutItemClick(); };
}

TAnswerForm::~TAnswerForm() = default;

void TAnswerForm::PutCoord() { SetBounds(0, 0, Screen->Width(), Screen->Height() / 3); }

void TAnswerForm::FormShow() { Form1->ShowModal(); }

void TAnswerForm::AddToLog(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        Monitor->Add(QString::fromStdString(line));
    }
}

void TAnswerForm::DataItemClick() {
    DataForm->ShowModal();
    RunSearches();
}

void TAnswerForm::SetStepHook(std::function<void(int)> hook) { StepHook() = std::move(hook); }

void TAnswerForm::UpdateProgress() {
    if (!m_stopAsked)
        Progress->SetText(QString::fromStdString(
            Fill(Tr("Пройдено таблиц: %1, идёт шаг %2"),
                 {std::to_string(m_tableaux.load()), std::to_string(m_tableaux.load() + 1)})));
}

// Both searches on a thread of their own; the form waits in an event loop, so that every window
// stays live, with the menu off, and after kProgressDelayMs the panel with "Стоп" shows over the
// log. Returns the run, or nothing when it was stopped: by "Стоп", or by the program's end, which
// ends the loop early. A fault of the run (a cell that is not a number) is raised here.
std::optional<simplex::TTwoSearches> TAnswerForm::SearchAside(const simplex::TDataTexts& texts) {
    m_stopAsked = false;
    m_tableaux = 0;
    m_bRunning = true;
    MainMenu1->Bar()->setEnabled(false);
    const simplex::TRunControl control{[this](int tableaux) {
        m_tableaux = tableaux;
        if (StepHook()) StepHook()(tableaux);
        return !m_stopAsked.load();
    }};
    const simplex::TSearchSettings settings = SearchSettings;
    std::optional<simplex::TTwoSearches> run;
    std::exception_ptr fault;
    QEventLoop loop;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            run = simplex::RunTwoSearches(texts, settings, control);
        } catch (...) {
            fault = std::current_exception();
        }
    }));
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit,
                     Qt::QueuedConnection);
    QTimer shower;
    shower.setSingleShot(true);
    QObject::connect(&shower, &QTimer::timeout, &loop, [this] {
        UpdateProgress();
        Progress->Popup();
    });
    QTimer updater;
    QObject::connect(&updater, &QTimer::timeout, &loop, [this] { UpdateProgress(); });
    shower.start(kProgressDelayMs);
    updater.start(100);
    worker->start();
    if (!worker->isFinished()) loop.exec();
    if (!worker->isFinished()) m_stopAsked = true;  // the loop ended with the program
    worker->wait();
    updater.stop();
    shower.stop();
    Progress->Hide();
    MainMenu1->Bar()->setEnabled(true);
    m_bRunning = false;
    if (fault) std::rethrow_exception(fault);
    if (m_stopAsked || (run && run->Stopped)) return std::nullopt;
    return run;
}

// Both searches and their output. A cell that is not a number, or storage that runs out, stops the
// run with its message. Both result windows are emptied first, so that a window this run does not
// fill (the optimal one after an infeasible or unsolvable first search, both after a stopped run)
// shows nothing rather than the tableaux and the answer of an earlier problem.
// A run stopped with "Стоп" changes nothing: the log and both result windows keep what they showed.
void TAnswerForm::RunSearches() {
    std::optional<simplex::TTwoSearches> searched;
    std::exception_ptr fault;
    try {
        searched = SearchAside(CopyOf(*DataForm));
        if (!searched) return;
    } catch (...) {
        fault = std::current_exception();
    }
    Monitor->Clear();
    OpTable.reset();
    OptTable.reset();
    OpForm->Clear();
    OptForm->Clear();
    try {
        OpTable = std::make_unique<simplex::TSimpTable>();
        if (fault) std::rethrow_exception(fault);
        simplex::TTwoSearches run = std::move(*searched);
        const bool optimalStarted = run.Optimal.has_value();
        const bool outOfMemory = run.Outcome == simplex::TOutcome::OutOfMemory;
        *OpTable = std::move(run.Basic);
        if (optimalStarted)
            OptTable = std::make_unique<simplex::TSimpTable>(std::move(*run.Optimal));

        if (!outOfMemory || optimalStarted) {
            std::vector<std::string> log;
            ShowTableIn(*OpTable, *OpForm->Monitor);
            ReportTo(*OpTable, *OpForm->MyStatus, false, log);
            AddToLog(log);
            OpForm->Show();
        }
        if (outOfMemory) throw simplex::TMemoryError();
        if (!optimalStarted) {
            // The optimal window, emptied above, says why this run leaves it empty.
            OptForm->MyStatus->SetPanelText(
                OptForm->MyStatus->PanelCount() - 1,
                QString::fromStdString(simplex::NoOptimalSearchText(*OpTable)));
        }
        if (optimalStarted) {
            std::vector<std::string> log;
            ReportTo(*OptTable, *OptForm->MyStatus, true, log);
            AddToLog(log);
            ShowTableIn(*OptTable, *OptForm->Monitor);
            OptForm->Show();
        }
    } catch (const simplex::TConvertError& error) {
        // The box names the cell and says which decimal sign this locale reads.
        Application->ShowException(
            QString::fromStdString(simplex::CellFaultMessage(error, simplex::DecimalSeparator())));
    } catch (const simplex::TMemoryError& error) {
        Application->ShowException(QString::fromStdString(error.what()));
    } catch (const std::bad_alloc&) {
        Application->ShowException(QString::fromStdString(simplex::TMemoryError().what()));
    }
}

void TAnswerForm::OpItemClick() { OpForm->Show(); }

void TAnswerForm::OptItemClick() { OptForm->Show(); }

void TAnswerForm::ExitItemClick() { Application->Terminate(); }

void TAnswerForm::AboutItemClick() {
    Application->MessageBox(QString::fromUtf8(Tr("Программа Simplex")), Application->Title,
                            TMsgIcon::None, TMsgButtons::Ok);
}
