// CBoundsDlg ("Ввод ограничений"): before a dual is built, the user says for each variable of the
// problem whether it is non-negative (">= 0") or free ("><"), in a grid of combo-box cells, one
// row per variable under the name the caller gives it; every row starts at ">= 0". OK takes the
// answers into Signs() (kVarSignNonnegative or kVarSignFree, entry k-1 for variable k) for the
// caller to store, or refuses the first other text with a message and makes its cell the focus
// cell; after Cancel, Signs() is empty.
#pragma once

#include <QString>

#include <string>
#include <vector>

#include "quarvex/platform/dialog.h"

class CGridCtrl;

inline constexpr const char* kBoundNonnegative = ">= 0";
inline constexpr const char* kBoundFree = "><";

class CBoundsDlg : public CDialog {
public:
    static constexpr int IDD = 131;
    static constexpr int IDC_GRID = 1012;

    explicit CBoundsDlg(std::vector<std::string> variableNames, QWidget* parent = nullptr);

    // After OK, the sign constraint of each variable in the order of the names; else empty.
    const std::vector<int>& Signs() const { return m_signs; }

    CGridCtrl* m_gridBounds = nullptr;

    // "Введите корректное ограничение %i переменной" for variable i.
    static QString BoundMessage(int variable);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::vector<std::string> m_variableNames;
    std::vector<int> m_signs;
};
