#include "ui/generatedialog.h"

#include "ui/application.h"
#include "ui/dialogfields.h"
#include "ui/messages.h"
#include "ui/sheetdialog.h"

#include "core/numtext.h"
#include "core/workspace.h"
#include "exact/generate.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

#include <random>
#include <variant>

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

// Where a system's b went last, across runs.
const QString RightSideKey = QStringLiteral("generate/rightSide");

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
    const SeedRow seed = seedRow(
        this, QStringLiteral("С тем же зерном и теми же условиями получится та же матрица"));
    seed_ = seed.field;
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("problemLabel"));
    problem_->setWordWrap(true);
    problem_->setVisible(false);
    problem_->setAccessibleDescription(QStringLiteral("Почему такую матрицу не построить"));
    rightSide_ = new QComboBox(this);
    rightSide_->setObjectName(QStringLiteral("rightSideBox"));
    rightSide_->addItems({QStringLiteral("в матрицу B"), QStringLiteral("в новый редактор")});
    solution_ = new QLabel(this);
    solution_->setObjectName(QStringLiteral("solutionLabel"));
    solution_->setWordWrap(true);
    solution_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    solution_->setVisible(false);
    solution_->setAccessibleDescription(QStringLiteral("Решение построенной системы"));

    describe(kind_, QStringLiteral("Вид"),
             QStringLiteral("Что задано: определитель, ранг или система с целым решением"));
    describe(rows_, QStringLiteral("Порядок"),
             QStringLiteral("Порядок квадратной матрицы или число строк, от 1 до 100"));
    describe(cols_, QStringLiteral("Столбцов"), QStringLiteral("Число столбцов, от 1 до 100"));
    describe(value_, QStringLiteral("Определитель"),
             QStringLiteral("Определитель, ранг или наибольшее |xᵢ| решения — целое число"));
    describe(maxAbs_, QStringLiteral("Наибольший по модулю элемент"),
             QStringLiteral("Все элементы матрицы будут от минус него до него, от 1 до 32767"));
    describe(
        rightSide_, QStringLiteral("Столбец b"),
        QStringLiteral("Куда записать правую часть системы: в матрицу B или в новый редактор"));

    rowsLabel_ = new QLabel(this);
    colsLabel_ = new QLabel(QStringLiteral("Столбцов:"), this);
    valueLabel_ = new QLabel(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Вид:"), kind_);
    form->addRow(rowsLabel_, rows_);
    form->addRow(colsLabel_, cols_);
    form->addRow(valueLabel_, value_);
    form->addRow(QStringLiteral("Наибольший по модулю элемент:"), maxAbs_);
    form->addRow(QStringLiteral("Зерно:"), seed.row);
    rightSideLabel_ = new QLabel(QStringLiteral("Столбец b:"), this);
    form->addRow(rightSideLabel_, rightSide_);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Сгенерировать"), QDialogButtonBox::AcceptRole)
        ->setObjectName(QStringLiteral("generateButton"));
    sheet_ = buttons->addButton(QStringLiteral("Лист заданий…"), QDialogButtonBox::ActionRole);
    sheet_->setObjectName(QStringLiteral("sheetButton"));
    sheet_->setAutoDefault(false);
    describe(sheet_, QStringLiteral("Лист заданий"),
             QStringLiteral("Варианты для группы и ответы к ним, в PDF и LaTeX"));
    close_ = buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    close_->setObjectName(QStringLiteral("closeButton"));
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(problem_);
    column->addWidget(solution_);
    column->addWidget(buttons);

    const Remembered& r = remembered();
    kind_->setCurrentIndex(r.kind);
    rows_->setValue(r.rows);
    cols_->setValue(r.cols);
    value_->setText(r.value);
    maxAbs_->setValue(r.maxAbs);
    rightSide_->setCurrentIndex(settings()->value(RightSideKey, 0).toInt() == 1 ? 1 : 0);
    seed_->setText(freshSeed());
    kindChanged();

    connect(kind_, &QComboBox::currentIndexChanged, this, &GenerateDialog::kindChanged);
    connect(sheet_, &QPushButton::clicked, this, &GenerateDialog::openSheet);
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
    value_->setAccessibleName(valueLabel_->text().chopped(1));
    rows_->setAccessibleName(rowsLabel_->text().chopped(1));
    rightSideLabel_->setVisible(kind == Kind::System);
    rightSide_->setVisible(kind == Kind::System);
    problem_->setVisible(false);
    solution_->setVisible(false);
}

bool GenerateDialog::say(const QString& why) {
    showProblem(problem_, why);
    solution_->setVisible(false);
    return false;
}

QString GenerateDialog::solutionText(const std::vector<std::int64_t>& x) {
    QStringList parts;
    for (std::int64_t v : x) {
        parts.append(QString::fromStdString(TypographicMinus(std::to_string(v))));
    }
    return QStringLiteral("Решение: x = (%1)").arg(parts.join(QStringLiteral(", ")));
}

std::optional<GenerateDialog::RightSide> GenerateDialog::askRightSide() {
    const auto chosen = static_cast<RightSide>(rightSide_->currentIndex());
    if (chosen == RightSide::NewEditor || !MatB.exists()) {
        return chosen;
    }
    switch (messages().box(this,
                           QStringLiteral("В матрице B уже есть матрица. Заменить её столбцом b?\n"
                                          "«Нет» — записать b в новый редактор."),
                           QStringLiteral("Сгенерировать матрицу"), Buttons::YesNoCancel)) {
    case Answer::Yes:
        return RightSide::MatrixB;
    case Answer::No:
        return RightSide::NewEditor;
    default:
        return std::nullopt;
    }
}

void GenerateDialog::remember() const {
    Remembered& r = remembered();
    r.kind = kind_->currentIndex();
    r.rows = rows_->value();
    r.cols = cols_->value();
    r.value = value_->text();
    r.maxAbs = maxAbs_->value();
    settings()->setValue(RightSideKey, rightSide_->currentIndex());
}

bool GenerateDialog::generate() {
    const auto kind = static_cast<Kind>(kind_->currentIndex());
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
    const auto refused = [this](const GeneratorRefusal& r) {
        return say(QString::fromStdString(RefusalText(r)));
    };
    // A determinant or a rank: one matrix, or the generator's reason.
    const auto take = [this, &refused](const std::variant<TMatrix, GeneratorRefusal>& made) {
        if (const auto* r = std::get_if<GeneratorRefusal>(&made)) {
            return refused(*r);
        }
        a_ = std::get<TMatrix>(made);
        b_.reset();
        x_.clear();
        return true;
    };
    // The rank as the generator's int; what does not fit is out of range.
    const int rank = value < 0 || value > MaxDim ? -1 : static_cast<int>(value);
    switch (kind) {
    case Kind::Determinant:
        if (!take(TryGenerateWithDet(n, value, maxAbs, seed))) {
            return false;
        }
        break;
    case Kind::Rank:
        if (!take(TryGenerateWithRank(n, cols_->value(), rank, maxAbs, seed))) {
            return false;
        }
        break;
    case Kind::System: {
        if (value < 0 || value > 2147483647) {
            return say(QStringLiteral("Наибольшее |xᵢ| — число от 0 до 2147483647."));
        }
        const auto made = TryGenerateSystem(n, maxAbs, static_cast<int>(value), seed);
        if (const auto* r = std::get_if<GeneratorRefusal>(&made)) {
            return refused(*r);
        }
        const auto target = askRightSide();
        if (!target) {
            return false;
        }
        const auto& s = std::get<GeneratedSystem>(made);
        a_ = s.a;
        b_ = s.b;
        x_ = s.x;
        target_ = *target;
        break;
    }
    }
    problem_->setVisible(false);
    remember();
    emit made();
    if (b_) {
        solution_->setText(solutionText(x_));
        solution_->setVisible(true);
        close_->setText(QStringLiteral("Закрыть"));
    }
    return true;
}

void GenerateDialog::openSheet() {
    // The editor's, not this dialog's: it stays when the generator closes.
    auto* sheet = new SheetDialog(parentWidget() != nullptr ? parentWidget() : this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->show();
}

void GenerateDialog::accept() {
    // A system stays open: its solution is the key to the exercise.
    if (generate() && !b_) {
        QDialog::accept();
    }
}

} // namespace kv::ui
