// CSizeDlg: two whole numbers with spin buttons, asked for by two windows. The editor asks with it
// for the number of equations and of variables ("Размер матрицы"); the results window for the key
// element of a manual step, under texts of its own. The caller says which of the two it asks for
// (Mode); the texts it shows do not decide it.
//
// Mode::MatrixSize: the edits start at m_nEqNumber and m_nVarNumber as the caller set them (the
// editor's m and n), and OK takes only sizes between 1 and 100.
// Mode::KeyElement: the edits start at 1 and 1, and OK returns the numbers as typed, for the caller
// to check.
// A caller may set m_strTitle, m_strEqLabel and m_strVarLabel before DoModal(). After OK the caller
// reads m_nEqNumber (edit 1005) and m_nVarNumber (edit 1006).
#pragma once

#include <QString>

#include "quarvex/platform/controls.h"
#include "quarvex/platform/dialog.h"
#include "texts/texts.h"

inline constexpr const char* kMatrixSizeTitle = lp::texts::N_("Размер матрицы");

class CSizeDlg : public CDialog {
public:
    static constexpr int IDD = 130;
    static constexpr int IDC_EQ_EDIT = 1005;
    static constexpr int IDC_VAR_EDIT = 1006;
    static constexpr int IDC_EQ_SPIN = 1007;
    static constexpr int IDC_VAR_SPIN = 1008;
    static constexpr int IDC_EQ_LABEL = 1027;
    static constexpr int IDC_VAR_LABEL = 1028;

    enum class Mode { MatrixSize, KeyElement };

    explicit CSizeDlg(Mode mode, QWidget* parent = nullptr);

    CSpinButtonCtrl* m_spinEquations = nullptr;
    CSpinButtonCtrl* m_spinVariables = nullptr;
    int m_nVarNumber = 0;
    int m_nEqNumber = 0;
    QString m_strVarLabel;
    QString m_strEqLabel;
    QString m_strTitle;

    // The message of a size outside 1..100.
    static QString SizeRangeMessage();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void showEvent(QShowEvent* event) override;

private:
    // Moves the key-element dialog beside the tableau it asks about: beside, below or above its
    // owner window, or else beside the owner's grid, wherever the screen has room; covering the
    // grid only when no place on the screen leaves it clear.
    void PlaceBesideTableau();

    const Mode m_mode;
    bool m_bPlaced = false;
};
