#include "ui/sheetfiles.h"

#include "ui/printing.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace kv::ui {

namespace {

QString cannotWrite(const QString& fileName) {
    return QStringLiteral("Не удается записать файл %1").arg(QDir::toNativeSeparators(fileName));
}

std::optional<QString> writeText(const QString& fileName, const std::string& text) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !file.commit()) {
        return cannotWrite(fileName);
    }
    return std::nullopt;
}

} // namespace

SheetFiles sheetFilesIn(const QString& folder) {
    const QDir dir(folder);
    return {dir.filePath(QStringLiteral("sheet.pdf")), dir.filePath(QStringLiteral("key.pdf")),
            dir.filePath(QStringLiteral("sheet.tex")), dir.filePath(QStringLiteral("key.tex"))};
}

SheetFiles sheetFilesBeside(const QString& sheetPdf) {
    const QFileInfo info(sheetPdf);
    const QString base = info.dir().filePath(info.completeBaseName());
    const QString key = base + QStringLiteral("-ответы");
    return {base + QStringLiteral(".pdf"), key + QStringLiteral(".pdf"),
            base + QStringLiteral(".tex"), key + QStringLiteral(".tex")};
}

std::optional<QString> writeSheetFiles(const SheetOptions& options, const SheetFiles& files,
                                       const QDate& date) {
    for (const QString& name : {files.sheetPdf, files.keyPdf, files.sheetTex, files.keyTex}) {
        const QString folder = QFileInfo(name).absolutePath();
        if (!QDir().mkpath(folder)) {
            return QStringLiteral("Не удается создать папку %1")
                .arg(QDir::toNativeSeparators(folder));
        }
    }
    const SheetDocs docs = BuildSheet(options);
    const QString sheetTitle = QStringLiteral("Лист заданий");
    const QString keyTitle = QStringLiteral("Ответы");
    if (auto e =
            writeText(files.sheetTex, SheetLatexDocument(docs.sheet, sheetTitle.toStdString()))) {
        return e;
    }
    if (auto e = writeText(files.keyTex, SheetLatexDocument(docs.key, keyTitle.toStdString()))) {
        return e;
    }
    // Typeset as the exact window prints its page: fractions stacked,
    // matrices in brackets.
    QString why;
    if (!writePagePdf(docs.sheet, sheetTitle, files.sheetPdf, date, &why)) {
        return cannotWrite(files.sheetPdf) +
               (why.isEmpty() ? QString() : QStringLiteral(": ") + why);
    }
    if (!writePagePdf(docs.key, keyTitle, files.keyPdf, date, &why)) {
        return cannotWrite(files.keyPdf) + (why.isEmpty() ? QString() : QStringLiteral(": ") + why);
    }
    return std::nullopt;
}

} // namespace kv::ui
