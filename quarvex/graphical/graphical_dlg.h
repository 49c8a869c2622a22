// CGraphicalDlg: the window "Графический метод", beside the editor and not modal: the plane
// picture of a two-variable problem, redrawn at every size, and the button "Сохранить рисунок",
// which writes it to a PNG or SVG file through the save dialog.
//
// While a results window runs on the problem, the window follows it: every table the run reaches
// adds its plan to the path at once. The path stays after the results window closes, so that it
// can still be saved, until the window is given a problem again.
#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "quarvex/plane/plane_path.h"
#include "quarvex/plane_picture/plane_picture.h"
#include "texts/texts.h"

class CResultsRun;
class QLabel;
class QPushButton;

class CGraphicalDlg : public QWidget {
public:
    // The filter of the save dialog and its default extension.
    static constexpr const char* kSaveFilter =
        lp::texts::N_("Рисунок PNG (*.png)|*.png|Рисунок SVG (*.svg)|*.svg||");
    static constexpr const char* kSaveExtension = ".png";

    explicit CGraphicalDlg(QWidget* owner);
    ~CGraphicalDlg() override;

    // Shows the problem, without a path. Returns the fault text when its numbers are beyond the
    // exact arithmetic (the window then keeps what it showed).
    std::string ShowProblem(const CPlaneProblem& problem, int numberMode);
    // Shows no picture, but the line why (a problem of other than two variables, a cell the
    // picture cannot read), and greys "Сохранить рисунок".
    void ShowNoPicture(const std::string& why);
    // The line shown in place of a picture; empty while a picture is shown.
    const std::string& NoPictureText() const { return m_strNoPicture; }
    // What the window says under a picture whose legend it has no room for; empty otherwise.
    QString LegendNotice() const;
    void SetNumberMode(int numberMode);
    // Puts the window beside the editor as PlaceBesideEditor decides, keeping `keepClear` (in
    // screen pixels: the editor's part with "Вычислить") in sight; moves the editor aside when
    // only that leaves room beside it.
    void PlaceBeside(QWidget& editor, const QRect& keepClear);
    // Puts another window (the results of a run the picture follows) beside this one, by the same
    // rules, keeping the whole picture in sight; this window stays where it is. A window placed
    // by hand (without a layout) is not made smaller than it opens: with no room for it beside,
    // it covers a part of the picture instead.
    void PlaceWindowBeside(QWidget& window) const;
    // From now on, every table of the run adds a point to the path.
    void FollowRun(CResultsRun& run);
    // Forgets the path of an earlier run (a run the picture cannot show has begun).
    void ClearPath();

    const CPlanePicture* Picture() const { return m_picture.get(); }
    QWidget* Canvas() const { return m_canvas; }
    QPushButton* SaveButton() const { return m_btnSave; }

    // "Сохранить рисунок": the save dialog, then the file; a failure is shown in a message box.
    void OnSavePicture();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class CCanvas;
    void AddTable(const CProblemStore& store);
    // Updates the line about the legend for the canvas's size.
    void UpdateLegendNotice();

    std::unique_ptr<CPlanePicture> m_picture;
    std::vector<CPathPoint> m_path;
    QWidget* m_canvas = nullptr;  // a CCanvas
    QPushButton* m_btnSave = nullptr;
    QLabel* m_labelNotice = nullptr;
    std::string m_strNoPicture;
    // Where PlaceBeside put the window's frame, until the window manager has framed it.
    std::optional<QRect> m_placedFrame;
};
