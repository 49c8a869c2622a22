// The main window "Симплекс метод": the menu and the log `Monitor`, and the command that runs both
// searches of the solver and shows them in the two result windows.
#pragma once

#include "simplex/platform/form.h"
#include "simplex/solver/simp_table.h"

#include <memory>

class TMainMenu;
class TMemo;
class TMenuItem;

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
    void AddToLog(const std::vector<std::string>& lines);
};

extern TAnswerForm* AnswerForm;
// The searches of the latest run: the basic solution, and the optimal one when it ran.
extern std::unique_ptr<simplex::TSimpTable> OpTable;
extern std::unique_ptr<simplex::TSimpTable> OptTable;
