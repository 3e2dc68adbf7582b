#pragma once

#include "ui/printable.h"

#include "solution/sheet.h"

#include <QDate>
#include <QString>

#include <optional>

// The four files of a sheet of variants, for the dialog "Лист заданий…" and
// the command line: sheet.pdf and key.pdf through the program's printing
// (ui/printing.h), sheet.tex and key.tex as whole LaTeX documents.
namespace kv::ui {

// The page as the printing lays it out: each heading and line of words a
// paragraph, each formula a fixed block of its plain form (a matrix's rows
// kept whole on a page).
PrintableDocument pageDocument(const MathDoc& doc, const QString& title);

// The names the files get in their folder.
inline const QString SheetPdfName = QStringLiteral("sheet.pdf");
inline const QString KeyPdfName = QStringLiteral("key.pdf");
inline const QString SheetTexName = QStringLiteral("sheet.tex");
inline const QString KeyTexName = QStringLiteral("key.tex");

// Builds the sheet and its key (SheetRefusal must be empty) and writes the
// four files into `folder`, made when missing; a file there of the same name
// is replaced. The reason in Russian when a file cannot be written (what was
// written before stays).
std::optional<QString> writeSheetFiles(const SheetOptions& options, const QString& folder,
                                       const QDate& date);

} // namespace kv::ui
