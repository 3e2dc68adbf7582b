#include "ui/sheetfiles.h"

#include "ui/printing.h"

#include <QDir>
#include <QSaveFile>

namespace kv::ui {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

std::optional<QString> writeText(const QString& fileName, const std::string& text) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !file.commit()) {
        return QStringLiteral("Не удается записать файл %1")
            .arg(QDir::toNativeSeparators(fileName));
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

std::optional<QString> writeSheetFiles(const SheetOptions& options, const QString& folder,
                                       const QDate& date) {
    if (!QDir().mkpath(folder)) {
        return QStringLiteral("Не удается создать папку %1").arg(QDir::toNativeSeparators(folder));
    }
    const SheetDocs docs = BuildSheet(options);
    const QDir dir(folder);
    const QString sheetTitle = QStringLiteral("Лист заданий");
    const QString keyTitle = QStringLiteral("Ответы");
    if (auto e = writeText(dir.filePath(SheetTexName),
                           SheetLatexDocument(docs.sheet, sheetTitle.toStdString()))) {
        return e;
    }
    if (auto e = writeText(dir.filePath(KeyTexName),
                           SheetLatexDocument(docs.key, keyTitle.toStdString()))) {
        return e;
    }
    for (const auto& [name, doc, title] : {std::tuple{SheetPdfName, &docs.sheet, sheetTitle},
                                           std::tuple{KeyPdfName, &docs.key, keyTitle}}) {
        if (!writePdf(pageDocument(*doc, title), dir.filePath(name), date)) {
            return QStringLiteral("Не удается записать файл %1")
                .arg(QDir::toNativeSeparators(dir.filePath(name)));
        }
    }
    return std::nullopt;
}

} // namespace kv::ui
