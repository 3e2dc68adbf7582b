#include "ui/sheetfiles.h"

#include "ui/printing.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace kv::ui {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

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

PrintableDocument pageDocument(const MathDoc& doc, const QString& title) {
    PrintableDocument out{title, {}};
    for (const MathLine& line : doc.lines) {
        MathDoc one;
        one.lines.push_back(line);
        QString text = qs(PlainText(one));
        // A heading's own empty line before it: the blocks are parted anyway.
        while (text.startsWith(QLatin1Char('\n'))) {
            text.remove(0, 1);
        }
        while (text.endsWith(QLatin1Char('\n'))) {
            text.chop(1);
        }
        out.blocks.append({line.kind == MathLine::Kind::Formula, text});
    }
    return out;
}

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
    if (!writePdf(pageDocument(docs.sheet, sheetTitle), files.sheetPdf, date)) {
        return cannotWrite(files.sheetPdf);
    }
    if (!writePdf(pageDocument(docs.key, keyTitle), files.keyPdf, date)) {
        return cannotWrite(files.keyPdf);
    }
    return std::nullopt;
}

} // namespace kv::ui
