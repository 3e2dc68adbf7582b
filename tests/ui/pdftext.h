#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace kvtest {

// pdftotext's text of a PDF, one entry per page; empty when it cannot be
// read.
inline QStringList pdfPages(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                          QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!p.waitForFinished(60'000) || p.exitCode() != 0) {
        return {};
    }
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.constLast().trimmed().isEmpty()) {
        pages.removeLast();
    }
    return pages;
}

} // namespace kvtest
