#include "ui/generatedialog.h"

#include "ui/colours.h"

#include "exact/algebra.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include <random>
#include <stdexcept>

namespace kv::ui {

namespace {

// What the dialog keeps between its openings in one run.
struct Remembered {
    int kind = 0;
    int rows = 3;
    int cols = 3;
    QString value = QStringLiteral("1");
    int maxAbs = 9;
};
Remembered& remembered() {
    static Remembered r;
    return r;
}

std::uint64_t freshSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

} // namespace

GenerateDialog::GenerateDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Сгенерировать матрицу"));
    setObjectName(QStringLiteral("GenerateDialog"));
    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("kindBox"));
    kind_->addItems({QStringLiteral("определитель"), QStringLiteral("ранг"),
                     QStringLiteral("система с целым решением")});
    rows_ = new QSpinBox(this);
    rows_->setObjectName(QStringLiteral("rowsBox"));
    rows_->setRange(1, MaxDim);
    cols_ = new QSpinBox(this);
    cols_->setObjectName(QStringLiteral("colsBox"));
    cols_->setRange(1, MaxDim);
    value_ = new QLineEdit(this);
    value_->setObjectName(QStringLiteral("valueField"));
    value_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9]{1,18}")), value_));
    maxAbs_ = new QSpinBox(this);
    maxAbs_->setObjectName(QStringLiteral("maxAbsBox"));
    maxAbs_->setRange(1, 32767);
    seed_ = new QLineEdit(this);
    seed_->setObjectName(QStringLiteral("seedField"));
    seed_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,20}")), seed_));
    seed_->setToolTip(QStringLiteral("С тем же зерном и теми же условиями получится та же "
                                     "матрица"));
    auto* reseed = new QPushButton(QStringLiteral("Новое"), this);
    reseed->setObjectName(QStringLiteral("reseedButton"));
    reseed->setAutoDefault(false);
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("problemLabel"));
    problem_->setWordWrap(true);
    problem_->setVisible(false);

    rowsLabel_ = new QLabel(this);
    colsLabel_ = new QLabel(QStringLiteral("Столбцов:"), this);
    valueLabel_ = new QLabel(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Вид:"), kind_);
    form->addRow(rowsLabel_, rows_);
    form->addRow(colsLabel_, cols_);
    form->addRow(valueLabel_, value_);
    form->addRow(QStringLiteral("Наибольший по модулю элемент:"), maxAbs_);
    auto* seedRow = new QHBoxLayout;
    seedRow->addWidget(seed_, 1);
    seedRow->addWidget(reseed);
    form->addRow(QStringLiteral("Зерно:"), seedRow);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Сгенерировать"), QDialogButtonBox::AcceptRole)
        ->setObjectName(QStringLiteral("generateButton"));
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(problem_);
    column->addWidget(buttons);

    const Remembered& r = remembered();
    kind_->setCurrentIndex(r.kind);
    rows_->setValue(r.rows);
    cols_->setValue(r.cols);
    value_->setText(r.value);
    maxAbs_->setValue(r.maxAbs);
    seed_->setText(QString::number(freshSeed()));
    kindChanged();

    connect(kind_, &QComboBox::currentIndexChanged, this, &GenerateDialog::kindChanged);
    connect(reseed, &QPushButton::clicked, this,
            [this] { seed_->setText(QString::number(freshSeed())); });
    connect(buttons, &QDialogButtonBox::accepted, this, &GenerateDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &GenerateDialog::reject);
}

void GenerateDialog::kindChanged() {
    const auto kind = static_cast<Kind>(kind_->currentIndex());
    rowsLabel_->setText(kind == Kind::Rank ? QStringLiteral("Строк:") : QStringLiteral("Порядок:"));
    colsLabel_->setVisible(kind == Kind::Rank);
    cols_->setVisible(kind == Kind::Rank);
    valueLabel_->setText(kind == Kind::Determinant ? QStringLiteral("Определитель:")
                         : kind == Kind::Rank      ? QStringLiteral("Ранг:")
                                              : QStringLiteral("Наибольшее |xᵢ| решения:"));
    problem_->setVisible(false);
}

void GenerateDialog::remember() const {
    Remembered& r = remembered();
    r.kind = kind_->currentIndex();
    r.rows = rows_->value();
    r.cols = cols_->value();
    r.value = value_->text();
    r.maxAbs = maxAbs_->value();
}

bool GenerateDialog::generate() {
    const auto kind = static_cast<Kind>(kind_->currentIndex());
    const auto say = [this](const QString& why) {
        problem_->setText(why);
        QPalette p = problem_->palette();
        p.setColor(QPalette::WindowText, warningRed(palette().color(QPalette::Window)));
        problem_->setPalette(p);
        problem_->setVisible(true);
        return false;
    };
    bool ok = false;
    const qlonglong value = value_->text().toLongLong(&ok);
    if (!ok) {
        return say(QStringLiteral("%1 — нужно целое число.").arg(valueLabel_->text().chopped(1)));
    }
    const std::uint64_t seed = seed_->text().toULongLong(&ok);
    if (!ok) {
        return say(QStringLiteral("Зерно — целое число от 0 до 18446744073709551615."));
    }
    const int n = rows_->value();
    const int maxAbs = maxAbs_->value();
    try {
        switch (kind) {
        case Kind::Determinant:
            a_ = GenerateWithDet(n, value, maxAbs, seed);
            b_.reset();
            break;
        case Kind::Rank:
            if (value < 0 || value > std::min(n, cols_->value())) {
                return say(QStringLiteral("Ранг должен быть от 0 до %1 — меньшего из размеров.")
                               .arg(std::min(n, cols_->value())));
            }
            a_ = GenerateWithRank(n, cols_->value(), static_cast<int>(value), maxAbs, seed);
            b_.reset();
            break;
        case Kind::System: {
            if (value < 0 || value > 2147483647) {
                return say(QStringLiteral("Наибольшее |xᵢ| — число от 0 до 2147483647."));
            }
            auto [a, b] = GenerateSystem(n, maxAbs, static_cast<int>(value), seed);
            a_ = a;
            b_ = b;
            break;
        }
        }
    } catch (const std::invalid_argument&) {
        switch (kind) {
        case Kind::Determinant:
            return say(QStringLiteral("Такой определитель не получить: он слишком велик для "
                                      "этого порядка и наибольшего элемента."));
        case Kind::Rank:
            return say(QStringLiteral("Такую матрицу не построить: проверьте размеры и ранг."));
        case Kind::System:
            return say(QStringLiteral("Такую систему не построить: столбец B вышел бы за 32 "
                                      "бита — уменьшите порядок, элементы или решение."));
        }
    }
    remember();
    return true;
}

void GenerateDialog::accept() {
    if (generate()) {
        QDialog::accept();
    }
}

} // namespace kv::ui
