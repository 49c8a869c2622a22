// The main window "Симплекс метод": the menu and the log `Monitor`, and the command that runs both
// searches of the solver and shows them in the two result windows.
#pragma once

#include "simplex/platform/form.h"
#include "simplex/solver/data_texts.h"
#include "simplex/solver/simp_table.h"
#include "simplex/solver/two_searches.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class TMainMenu;
class TMemo;
class TMenuItem;
class TProgressPanel;

class TAnswerForm : public TForm {
public:
    TAnswerForm();
    ~TAnswerForm() override;

    std::unique_ptr<TMainMenu> MainMenu1;
    TMenuItem* FileItem;
    TMenuItem* DataItem;
    TMenuItem* LineItem;
    TMenuItem* ExitItem;
    TMenuItem* HelpItem;
    TMenuItem* WindowItem;
    TMenuItem* OpItem;
    TMenuItem* AboutItem;
    TMenuItem* OptItem;
    TMemo* Monitor;
    // Shown over the log while a run takes longer than kProgressDelayMs: the tableaux made, the
    // step under way and "Стоп", which ends the run with the windows as they were before it.
    std::unique_ptr<TProgressPanel> Progress;
    static constexpr int kProgressDelayMs = 300;
    // Both searches are running on their thread.
    bool IsRunning() const { return m_bRunning; }
    // For tests: called on the run's thread before every step with the tableaux made so far.
    static void SetStepHook(std::function<void(int)> hook);
    // The tolerance and the storage limit with which "Исходные данные" runs its searches.
    simplex::TSearchSettings SearchSettings;

    // The top band of the screen.
    void PutCoord();
    // Opens the splash once the main window is on the screen.
    void FormShow();
    void DataItemClick();
    void OpItemClick();
    void OptItemClick();
    void ExitItemClick();
    void AboutItemClick();

private:
    void RunSearches();
    std::optional<simplex::TTwoSearches> SearchAside(const simplex::TDataTexts& texts);
    void UpdateProgress();

    bool m_bRunning = false;
    std::atomic<bool> m_stopAsked{false};
    std::atomic<int> m_tableaux{0};
    void AddToLog(const std::vector<std::string>& lines);
};

extern TAnswerForm* AnswerForm;
// The searches of the latest run: the basic solution, and the optimal one when it ran.
extern std::unique_ptr<simplex::TSimpTable> OpTable;
extern std::unique_ptr<simplex::TSimpTable> OptTable;
