#pragma once

#include "core/matrix.h"
#include "core/wrapcount.h"

#include <QString>

class QMdiSubWindow;

#include <QStringList>

// The registry of the fixed windows: their single instances, created at
// start-up by CreateWindows() in this order and kept for the whole run, and
// the few things one window asks of another. A window reaches its siblings
// only through here, never through their headers.
class TForm1;
class TForm4;
class TForm5;
class TForm6;
class TForm7;
class TForm8;
class Tk_DialogForm;

extern TForm1* Form1;               // the main window "KVILON", the frame of the others
extern TForm4* Form4;               // the view of A, "Матрица A"
extern TForm5* Form5;               // the view of B, "Матрица B"
extern TForm6* Form6;               // the view of C, "Окно ответа"
extern TForm7* Form7;               // the about window "Коротко о..."
extern TForm8* Form8;               // the linear-system window "Решение СЛАУ"
extern Tk_DialogForm* k_DialogForm; // the scalar dialog "Умножение матрицы на число"

// Creates the seven fixed windows in their order (Form1, Form4, Form5, Form6,
// Form7, Form8, k_DialogForm), the four child windows shown in the frame and
// the frame itself shown last.
void CreateWindows();
// Deletes them all, the editors and the help window with them, and clears the
// pointers.
void DestroyWindows();
// The program's end after its event loop returned `code`: every run of the
// windows is asked to stop, the windows go (saving where they stood), and
// the result is code. A run that does not end within a short bound is not
// waited for: the process ends here, at once, with code.
int CloseProgram(int code);

namespace kv::ui {

class ExactWindow;
// The window "Точный расчёт": made on first use by showExact, then kept for
// the run; nullptr until then.
extern ExactWindow* exactWindow;
class CheckWindow;
// The window "Проверка решения": made on first use by showCheck, then kept
// for the run; nullptr until then.
extern CheckWindow* checkWindow;

// The source of the scalar dialog's product.
enum class ScalarSource { A, B };

// A slot (MatA, MatB or MatC) was written: its view comes to the front and
// lays it out. wraps is the report of the operation that wrote it
// (core/wrapcount.h), empty when nothing is known: the view marks the cells
// that wrapped. Nothing happens while the views do not exist.
void showWritten(const TMatrix& slot, WrapReport wraps = {});
// The view of a slot to the front, showing what it showed.
void showView(const TMatrix& slot);

// A new editor in the main window's frame, after ReserveEditor.
void createEditor();
// Each file in a new editor, in order, as the main window's open command
// opens the name its dialog gave; a refusal of one more editor is shown once
// and ends the list.
void openFiles(const QStringList& names);
// The scalar dialog for C := k * source, run modally.
void runScalarDialog(ScalarSource source);
// The linear-system window to the front (restored when minimised).
void showLinearSystem();
// The window "Точный расчёт" to the front, made on first use.
void showExact();
// The window "Проверка решения" to the front, made on first use.
void showCheck();
// The about window, shown and activated.
void showAbout();

// The name of a child window of the main window in the window list: its
// caption, and for an editor the caption followed by its cell number
// ("Редактор матриц 3"), since all editors share one caption, and by the
// file it last opened or saved ("Редактор матриц 2 — a.kv").
QString windowListCaption(const QMdiSubWindow* sub);
// Whether sub is the frame of the view of A, B or C, which "Окна" lists
// first, before its arrangement commands.
bool isFixedView(const QMdiSubWindow* sub);

} // namespace kv::ui
