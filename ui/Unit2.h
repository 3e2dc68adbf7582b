#pragma once

#include "core/fields.h"
#include "core/matrix.h"
#include "ui/printable.h"

#include "ui_Unit2.h"

#include <QMetaObject>
#include <QWidget>

#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;

// The matrix editor. Each editor owns one storage cell of MatCells for the
// whole run; the active one works on the shared MatWork. Who holds MatWork is
// the rule of kv::WorkHandOver (core/handover.h): the editor only forwards its
// activations, deactivations, its creation and its end to it.
class TForm2 : public QWidget, public kv::ui::Printable {
    Q_OBJECT
public:
    // The whole creation of a new editor (the new and open commands of the
    // main window, after kv::ReserveEditor raised EditorCount): the
    // owner stores its matrix and gives up MatWork, the new editor takes
    // EditorCount as its cell (opening OpenFileName when OpenOnCreate is set),
    // then it is shown in the area as a fixed-size child and activated.
    static TForm2* Create(QMdiArea* area);

    ~TForm2() override;

    // The cell number fixed at creation.
    int cell() const { return cell_; }
    // The name (without its folder) of the file this editor last opened or
    // saved; empty before the first.
    QString fileName() const { return fileName_; }
    QMdiSubWindow* subWindow() const { return sub_; }
    // The editor whose matrix MatWork holds, or nullptr.
    static TForm2* owner();

    // Lays MatWork out in the text area and its Max/Min text in the panel; for
    // a matrix that does not exist the text area says so and the panel keeps
    // its text.
    void ShowMat();

    // Byte helpers of the matrix file.
    static void Get256_10(std::uint8_t& low, std::uint8_t& high, std::uint16_t value);
    static void Get10_256(std::uint8_t low, std::uint8_t high, std::uint16_t& value);

    static std::int32_t Get_DetE(const kv::TMatrix& m);
    static void Get_Minor(const kv::TMatrix& m, std::int32_t i, std::int32_t j, kv::TMatrix& r);
    static void Get_Trans(const kv::TMatrix& m, kv::TMatrix& r);

    // Event handlers, named after the control and the event.
    void FormActivate();
    void FormDeactivate();
    void Edit1Change();
    void Edit2Change();
    void Edit3Change();
    void Edit4Change();
    void Edit5Change();
    void Edit1KeyPress();
    void Edit3KeyPress();
    void Edit4KeyPress();
    void Edit6KeyPress();
    void Edit7KeyPress();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void BitBtn1Click();
    void BitBtn2Click();
    // "Вставить матрицу" (Ctrl+V outside the fields): the clipboard's block
    // becomes the editor's matrix as an opened file does, and the value field
    // shows its element at the position of the element fields (when they
    // name one); a bad block changes nothing and its refusal is shown.
    void PasteMatrix();
    // "Сгенерировать…" (Ctrl+G): an exercise for a teacher from its dialog
    // (kv::ui::GenerateDialog), shown without blocking; each time it makes
    // one, the matrix becomes the editor's as a pasted one does, and a
    // system's right-hand side goes where the dialog says: into B, whose
    // view shows it, or into a new editor.
    void GenerateMatrix();

    // The caption, the text area and the status panel.
    kv::ui::PrintableDocument printableDocument() const override;

    // The editor's matrix: MatWork while it owns it, its cell otherwise.
    const kv::TMatrix& matrix() const;

    // The status panel, for the tests and the screenshots.
    QLabel* panel() const { return panel_; }

private:
    explicit TForm2(QWidget* parent = nullptr);

    void FormCreate();
    void areaActivated(QMdiSubWindow* w);
    std::optional<int> readIndex(const QLineEdit* field, kv::IndexField kind);
    void sizeRule(QLineEdit* field, kv::IndexField kind);
    void elementRule(bool row);
    // The value field gets MatWork(i, j).
    void showElement(int i, int j);
    void fromSlot(const kv::TMatrix& slot);
    void stepFont(int step);
    void openMatrix();
    // A matrix read from a file or pasted: the size fields (their rules run),
    // MatWork, the cell, and the layout.
    void takeMatrix(const kv::TMatrix& m);
    // "Сохранить" without a name: the save dialog's choice, ".kv" added to a
    // name without an extension, goes into the name field; false when nothing
    // is to be saved (the writer's refusal shown, or the dialog cancelled).
    bool chooseSaveName();
    void applyFonts();
    void setFileName(const QString& path);

    Ui::TForm2 ui;
    int cell_ = 0;
    QString fileName_;
    QMdiSubWindow* sub_ = nullptr;
    QLabel* panel_ = nullptr;
    QMetaObject::Connection areaConnection_;
};
