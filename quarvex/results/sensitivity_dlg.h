// CSensitivityDlg: the window "Анализ чувствительности" that the results window's "Анализ" button
// opens at the optimum of a run. It shows the two tables of the sensitivity report (constraints,
// then variables) in read-only grids, in the number mode and with the captions of the run, and
// the note of a degenerate optimum under them. "Копировать" and Ctrl+C put both tables on the
// clipboard as tab-separated text, which a spreadsheet or a text editor takes as it is.
//
// The grids share the height of the window, each as tall as its rows need while there is room;
// the buttons keep to the bottom right corner.
#pragma once

#include "quarvex/outputs/sensitivity_text.h"
#include "quarvex/platform/dialog.h"

#include <QFont>

class CGridCtrl;
class CStatic;

class CSensitivityDlg : public CDialog {
public:
    static constexpr int IDC_CONSTRAINTS_LABEL = 1001;
    static constexpr int IDC_CONSTRAINTS = 1002;
    static constexpr int IDC_VARIABLES_LABEL = 1003;
    static constexpr int IDC_VARIABLES = 1004;
    static constexpr int IDC_NOTE = 1005;
    static constexpr int IDC_COPY = 1006;

    explicit CSensitivityDlg(CSensitivityTables tables, QWidget* parent = nullptr);

    // What "Копировать" puts on the clipboard.
    std::string ClipboardText() const { return SensitivityTabText(m_tables); }

protected:
    bool OnInitDialog() override;
    void OnSize(int cx, int cy) override;
    // The dialog has no OK button; Enter must not close it (the close box, Esc and "Закрыть" do).
    void OnOK() override {}
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnCopy();
    void FillGrid(CGridCtrl* grid, const CSnapshot& table);
    // Height the grid needs to show all its rows, and width for all its columns, in pixels.
    static int NaturalHeight(const CGridCtrl* grid);
    static int NaturalWidth(const CGridCtrl* grid);
    void FitColumns(CGridCtrl* grid, const std::vector<int>& widths);
    // Height of the note with the gap under it (0 without a note), and of everything but the
    // grids, for a client area `width` pixels wide less its margins.
    int NoteHeight(int width) const;
    int FixedHeight(int width) const;
    void Layout(int cx, int cy);

    CSensitivityTables m_tables;
    QFont m_font;
    CGridCtrl* m_gridConstraints = nullptr;
    CGridCtrl* m_gridVariables = nullptr;
    std::vector<int> m_constraintWidths;
    std::vector<int> m_variableWidths;
};
