#include "ui/clipboard.h"

#include "ui/convert.h"
#include "ui/messages.h"

#include "core/exchange.h"
#include "core/layout.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPoint>
#include <QWidget>

#include <memory>
#include <utility>

namespace kv::ui {

void copyMatrix(QWidget* parent, const TMatrix& m, CopyForm form) {
    if (!m.exists()) {
        messages().plain(parent, qs(NoMatrixText));
        return;
    }
    auto data = std::make_unique<QMimeData>();
    if (form == CopyForm::Table) {
        data->setText(qs(MatrixPlainText(m)));
        data->setHtml(qs(MatrixHtml(m)));
    } else {
        data->setText(qs(MatrixLatex(m)));
    }
    QGuiApplication::clipboard()->setMimeData(data.release());
}

std::variant<TMatrix, Refusal> pastedMatrix() {
    return ParseMatrixText(ss(QGuiApplication::clipboard()->text()));
}

QAction* windowAction(QWidget* window, const QString& text, const char* name,
                      const QKeySequence& keys) {
    auto* action = new QAction(text, window);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(keys);
    // Each view and editor has its own: only the one with the focus answers.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    window->addAction(action);
    return action;
}

QList<QAction*> addCopyActions(QWidget* window, std::function<const TMatrix&()> shown) {
    QAction* table = windowAction(window, QStringLiteral("Копировать матрицу"), "CopyMatrix",
                                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    QAction* latex = windowAction(window, QStringLiteral("Копировать как LaTeX"), "CopyLatex");
    QObject::connect(table, &QAction::triggered, window,
                     [window, shown] { copyMatrix(window, shown(), CopyForm::Table); });
    QObject::connect(latex, &QAction::triggered, window,
                     [window, shown] { copyMatrix(window, shown(), CopyForm::Latex); });
    return {table, latex};
}

void extendContextMenu(QPlainTextEdit* area, const QList<QAction*>& actions) {
    // The area keeps them for contextMenu(); their shortcuts stay the window's.
    area->addActions(actions);
    area->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(area, &QWidget::customContextMenuRequested, area, [area](const QPoint& pos) {
        const std::unique_ptr<QMenu> menu(contextMenu(area, pos));
        menu->exec(area->viewport()->mapToGlobal(pos));
    });
}

QMenu* contextMenu(QPlainTextEdit* area, const QPoint& pos) {
    QMenu* menu = area->createStandardContextMenu(pos);
    menu->addSeparator();
    menu->addActions(area->actions());
    return menu;
}

} // namespace kv::ui
