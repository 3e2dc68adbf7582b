#pragma once

#include "ui/printable.h"

#include "solution/sheet.h"

#include <QDate>
#include <QString>

#include <optional>

// The four files of a sheet of variants, for the dialog "Лист заданий…" and
// the command line: sheet.pdf and key.pdf typeset through the program's
// printing (writePagePdf, ui/printing.h), sheet.tex and key.tex as whole LaTeX documents.
namespace kv::ui {

// Where the four files go.
struct SheetFiles {
    QString sheetPdf, keyPdf, sheetTex, keyTex;
};
// In a folder, as the command line writes them: sheet.pdf, key.pdf,
// sheet.tex, key.tex.
SheetFiles sheetFilesIn(const QString& folder);
// Beside the sheet's PDF the user chose, as the dialog writes them:
// "к.pdf" gives к.pdf, к-ответы.pdf, к.tex, к-ответы.tex.
SheetFiles sheetFilesBeside(const QString& sheetPdf);

// Builds the sheet and its key (SheetRefusal must be empty) and writes the
// four files, making their folder when missing; a file of the same name is
// replaced. The reason in Russian when a file cannot be written (what was
// written before stays).
std::optional<QString> writeSheetFiles(const SheetOptions& options, const SheetFiles& files,
                                       const QDate& date);

} // namespace kv::ui
