/*
 * Widgets made here belong to the caller's parent, the button refills its field through a signal,
 * and the other helpers only set properties on widgets passed in.
 */
#include "ui/dialogfields.h"

#include "ui/colours.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <cstdint>
#include <random>

namespace kv::ui {

void describe(QWidget* w, const QString& name, const QString& description) {
    w->setAccessibleName(name);
    w->setAccessibleDescription(description);
}

QString freshSeed() {
    std::random_device device;
    // The cast widens the first 32-bit draw before the shift, which would be undefined on 32 bits;
    // draws of 1 and 5 give 4294967301.
    return QString::number((static_cast<std::uint64_t>(device()) << 32) ^ device());
}

SeedRow seedRow(QWidget* parent, const QString& description) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("seedField"));
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,20}")), field));
    field->setToolTip(description);
    // Room for the largest seed, 20 digits, and the frame around them.
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QString(20, QLatin1Char('0'))) +
                           field->fontMetrics().averageCharWidth() * 2);
    auto* reseed = new QPushButton(QStringLiteral("Новое"), parent);
    reseed->setObjectName(QStringLiteral("reseedButton"));
    // In a dialog, Enter typed in the seed's field could otherwise press this button and replace
    // the seed.
    reseed->setAutoDefault(false);
    describe(field, QStringLiteral("Зерно"), description);
    describe(reseed, QStringLiteral("Новое зерно"), QStringLiteral("Взять другое случайное зерно"));
    // With the field as context, the connection ends when the field is destroyed, so the captured
    // pointer is not used afterwards.
    QObject::connect(reseed, &QPushButton::clicked, field,
                     [field] { field->setText(freshSeed()); });
    // The layout has no parent yet: the caller must insert it into its own. The field starts
    // empty.
    auto* row = new QHBoxLayout;
    row->addWidget(field, 1);
    row->addWidget(reseed);
    return {field, reseed, row};
}

void showProblem(QLabel* label, const QString& why) {
    label->setText(why);
    QPalette p = label->palette();
    const QWidget* window = label->window();
    // The red is worked out at each call, so a later palette change shows only after the next one.
    p.setColor(QPalette::WindowText, warningRed(window->palette().color(QPalette::Window)));
    label->setPalette(p);
    label->setVisible(true);
}

} // namespace kv::ui
