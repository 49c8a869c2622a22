// CBoundsDlg ("Ввод ограничений"): before a dual is built, the user says for each variable of the
// problem in the editor whether it is non-negative (">= 0") or free ("><"), in a grid of combo-box
// cells. OK stores the answers in the editor's sign constraints, or refuses the first other text
// with a message and makes its cell the focus cell; Cancel stores nothing.
#pragma once

#include <QString>

#include "quarvex/platform/dialog.h"

class CGridCtrl;

inline constexpr const char* kBoundNonnegative = ">= 0";
inline constexpr const char* kBoundFree = "><";

class CBoundsDlg : public CDialog {
public:
    static constexpr int IDD = 131;
    static constexpr int IDC_GRID = 1012;

    explicit CBoundsDlg(QWidget* parent = nullptr);

    CGridCtrl* m_gridBounds = nullptr;

    // "Введите корректное ограничение %i переменной" for variable i.
    static QString BoundMessage(int variable);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    void OnOK() override;
};
