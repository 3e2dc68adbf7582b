#pragma once

#include "core/matrix.h"
#include "core/wrapcount.h"

#include "ui_Unit1.h"

#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QStringList>

#include <optional>
#include <utility>

class QKeyEvent;
class QMdiArea;

// The main window "KVILON": the frame of every matrix window, with the menu
// and toolbar of all commands. It owns no matrix; it runs the operations on
// the slots and hands the rest to the windows that do the work.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    // Remembers the window's size, place and maximised state for the next run.
    ~TForm1() override;

    QMdiArea* mdiArea() const;

    // EditFontSize := 10, then the start-up sound, played to its end.
    void FormCreate();
    // The user closes the main window: the sound is let go; the program then
    // ends without a question.
    void FormClose();

    // Each file in a new editor, as N4Click opens the name its dialog gave
    // (through ReserveEditor); the refusal of one more editor is shown once
    // and the names after it are not opened.
    void OpenFiles(const QStringList& names);

    // "Файл"
    void N2Click(); // new editor
    void N4Click(); // open a matrix file into a new editor
    void N5Click(); // exit
    // The report of the window in front: "Экспорт в PDF…" and "Печать…".
    // Offered only while that window can be printed.
    void ExportPdfClick();
    void PrintClick();
    // "Операции"
    void AB1Click();   // C := A + B
    void AB2Click();   // C := A - B
    void BA1Click();   // C := B - A
    void kA1Click();   // k * A, in the scalar dialog
    void kB1Click();   // k * B
    void AB3Click();   // C := A * B
    void BA2Click();   // C := B * A
    void N9Click();    // the linear-system window
    void ExactClick(); // the window "Точный расчёт"
    void CheckClick(); // the window "Проверка решения"
    // "Прировнять"
    void A3Click();  // A := B
    void B3Click();  // A := C
    void A4Click();  // B := A
    void N16Click(); // B := C
    void A5Click();  // C := A
    void B4Click();  // C := B
    // "Окна"
    void A1Click();
    void B1Click();
    void N10Click();
    void CascadeClick(); // "Каскадом"
    void TileClick();    // "Мозаикой"
    // The list of open windows under the fixed items, built afresh each time
    // the menu opens: one item per child window in creation order, the active
    // one checked; choosing an item brings its window to the front.
    void WindowListRebuild();
    // "Справка"
    void N12Click(); // help contents, then topic IDH_1
    void N13Click(); // about

    void ToolButton1Click();
    void ToolButton2Click();
    void ToolButton3Click();
    void ToolButton4Click();
    void ToolButton5Click();
    void ToolButton7Click();
    void ToolButton8Click();
    void ToolButton9Click();
    void ToolButton10Click();
    void ToolButton11Click();
    void ExactButtonClick();

protected:
    // Runs FormClose.
    void closeEvent(QCloseEvent* event) override;
    // Files dragged from the desktop: dropped anywhere on the window, over a
    // child window or a field included, each opens in a new editor.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A new palette: the toolbar's pictures are inked for it.
    void changeEvent(QEvent* event) override;

private:
    Ui::TForm1 ui;
    QAction* cascade_;
    QAction* tile_;
    // The separator above the window list; everything after it is the list.
    QAction* listStart_;
    // The toolbar's pictures as drawn, before inkPictures.
    QList<std::pair<QAction*, QIcon>> drawn_;
    // The pictures' ink in the palette's text colour where it would vanish.
    void inkPictures();
    // The report items enabled while the window in front can be printed.
    void updatePrintItems();

    using Operation = std::optional<kv::Refusal> (*)(const kv::TMatrix&, const kv::TMatrix&,
                                                     kv::TMatrix&);
    using Wraps = kv::WrapReport (*)(const kv::TMatrix&, const kv::TMatrix&);
    // op writes C from A and B; wraps says which cells of that result wrapped.
    void runOperation(Operation op, Wraps wraps);
    // Whether a drag or drop event over this window carries files, which it
    // then takes (a drop opens them once the drop is over).
    bool takeFiles(QEvent* event);
    // Whether key is the shortcut of one of this window's menu commands.
    bool isMenuShortcut(const QKeyEvent* key) const;
};
