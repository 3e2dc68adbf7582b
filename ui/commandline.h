#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "solution/sheet.h"

// The command line, read from the bytes of argv before any window system is
// touched: "--help" and "--version" answer on a terminal without a display,
// and an option the program does not know is refused before Qt would abort on
// a missing display. Qt Core only.
namespace kv::ui {

// The exit status of a command line that cannot be read.
inline constexpr int UsageErrorStatus = 2;

struct CommandLine {
    enum class Action { Run, Help, Version, Error, Sheet };
    Action action = Action::Run;
    // Help and Version: the text for standard output. Error: the message for
    // standard error, "kvilon: " first, and a line that points to --help.
    QString text;
    // The matrix files to open, in their order, each as kv::DisplayName of
    // its bytes: the arguments that are not options, and every argument
    // after the first "--", whatever it begins with.
    QStringList files;
    // argv[0, qtArgc) is what QApplication may see: the program name and
    // everything before the first "--". What follows "--" never reaches Qt,
    // so that a file named "-reverse" is opened, not taken as Qt's option.
    int qtArgc = 1;
    // Sheet: "--sheet KINDS" with "--variants N", "--order n", "--max-entry M",
    // "--seed S", "--with-solution" and "--out DIR" (required); the options
    // are checked (SheetRefusal) before the sheet is made.
    SheetOptions sheet;
    QString sheetFolder;
};

// Reads the arguments, the program name first. Qt's own options before "--"
// ("-style x", "-style=x", "-platform x", "-reverse" and the rest, with one
// dash or two) are left to Qt together with their values; any other argument
// that begins with '-' (but "-" alone, a file name) is an unknown option. An
// unknown option, or one of Qt's that lacks its value, is an Error even when
// "--help" is given as well; "--help" (-h, -?) wins over "--version" (-v),
// which wins over "--sheet". A sheet's option without "--sheet", "--sheet"
// without "--out", a value that is no whole number or out of range, and a
// file name beside "--sheet" are Errors.
CommandLine readCommandLine(const QList<QByteArray>& arguments);

// The arguments of main, byte for byte.
QList<QByteArray> argumentBytes(int argc, const char* const* argv);

} // namespace kv::ui
