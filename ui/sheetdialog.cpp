/*
 * Lets the user set up a sheet of tasks in several variants and writes it out as four files, a PDF
 * and a TeX file each for the tasks and for the answers. The widgets start from the stored
 * settings; pressing the save button reads them into a SheetOptions, which is checked, stored, and
 * handed to the file writer with names derived from the one the user picks. A refusal stops this
 * before anything is stored or any file name is asked for. The dialog stays open after a save,
 * with two labels under the form for the reason of a refusal or the list of written files.
 */
#include "ui/sheetdialog.h"

#include "ui/application.h"
#include "ui/dialogfields.h"
#include "ui/messages.h"
#include "ui/sheetfiles.h"

#include <QCheckBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

#include <random>

namespace kv::ui {

namespace {

// What the dialog keeps across runs.
const QString KindsKey = QStringLiteral("sheet/kinds");
const QString OrderKey = QStringLiteral("sheet/order");
const QString MaxAbsKey = QStringLiteral("sheet/maxAbs");
const QString VariantsKey = QStringLiteral("sheet/variants");
const QString SeedKey = QStringLiteral("sheet/seed");
const QString SolutionKey = QStringLiteral("sheet/withSolution");

// The name is what findChild looks the box up by. The range also guards stored values: setValue
// later pulls a number outside lo..hi to the nearer end.
QSpinBox* spin(QWidget* parent, const char* name, int lo, int hi) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(lo, hi);
    return s;
}

} // namespace

// Stored values are read in two places from the same settings object: the kinds while their boxes
// are made, the rest at the end, once every field exists and has its range.
SheetDialog::SheetDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Лист заданий"));
    setObjectName(QStringLiteral("SheetDialog"));
    auto* kindsGroup = new QGroupBox(QStringLiteral("Задания в каждом варианте"), this);
    auto* kindsColumn = new QVBoxLayout(kindsGroup);
    const std::unique_ptr<QSettings> s = settings();
    // With nothing stored yet, the boxes named det and system start ticked. Names are compared
    // whole, so a stored name that no kind bears any more is ignored.
    const QStringList chosen =
        s->value(KindsKey, QStringLiteral("det,system")).toString().split(QLatin1Char(','));
    // One box per entry, in the order of SheetKinds(): options() pairs box i with entry i, so
    // nothing may be skipped or reordered here.
    for (const SheetKindEntry& k : SheetKinds()) {
        auto* box = new QCheckBox(QString::fromUtf8(k.label), kindsGroup);
        box->setObjectName(QStringLiteral("kind_%1").arg(QLatin1String(k.name)));
        box->setChecked(chosen.contains(QLatin1String(k.name)));
        box->setAccessibleDescription(QStringLiteral("Включить это задание в каждый вариант"));
        kindsColumn->addWidget(box);
        kinds_.push_back(box);
    }
    order_ = spin(this, "orderBox", 1, MaxSheetOrder);
    maxAbs_ = spin(this, "maxAbsBox", 1, MaxSheetEntry);
    variants_ = spin(this, "variantsBox", 1, MaxVariants);
    const SeedRow seed =
        seedRow(this, QStringLiteral("С тем же зерном получится тот же лист; вариант можно "
                                     "сделать заново по зерну и номеру"));
    seed_ = seed.field;
    solution_ = new QCheckBox(QStringLiteral("Ответы с решением"), this);
    solution_->setObjectName(QStringLiteral("solutionBox"));
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("problemLabel"));
    problem_->setWordWrap(true);
    problem_->setVisible(false);
    problem_->setAccessibleDescription(QStringLiteral("Почему лист не сделать"));
    done_ = new QLabel(this);
    done_->setObjectName(QStringLiteral("doneLabel"));
    done_->setWordWrap(true);
    done_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    done_->setVisible(false);
    done_->setAccessibleDescription(QStringLiteral("Какие файлы записаны"));

    describe(order_, QStringLiteral("Порядок"),
             QStringLiteral("Порядок матриц, от 1 до %1").arg(MaxSheetOrder));
    describe(maxAbs_, QStringLiteral("Наибольший по модулю элемент"),
             QStringLiteral("Элементы матриц заданий, от 1 до %1").arg(MaxSheetEntry));
    describe(variants_, QStringLiteral("Вариантов"),
             QStringLiteral("Сколько вариантов, от 1 до %1").arg(MaxVariants));
    describe(solution_, QStringLiteral("Ответы с решением"),
             QStringLiteral("В ответах записать и ход решения"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Порядок:"), order_);
    form->addRow(QStringLiteral("Наибольший по модулю элемент:"), maxAbs_);
    form->addRow(QStringLiteral("Вариантов:"), variants_);
    form->addRow(QStringLiteral("Зерно:"), seed.row);
    form->addRow(QString(), solution_);
    auto* buttons = new QDialogButtonBox(this);
    // ActionRole makes the button box emit neither accepted nor rejected, so the click is
    // connected by itself and saving does not close the dialog.
    auto* saveButton =
        buttons->addButton(QStringLiteral("Сохранить…"), QDialogButtonBox::ActionRole);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    saveButton->setDefault(true);
    buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::RejectRole);
    auto* column = new QVBoxLayout(this);
    column->addWidget(kindsGroup);
    column->addLayout(form);
    column->addWidget(problem_);
    column->addWidget(done_);
    column->addWidget(buttons);

    // A stored value that is no number reads as 0, which the spin box raises to its minimum of 1.
    order_->setValue(s->value(OrderKey, 3).toInt());
    maxAbs_->setValue(s->value(MaxAbsKey, 9).toInt());
    variants_->setValue(s->value(VariantsKey, 10).toInt());
    // A stored seed comes back as it was, so reopening the dialog and saving with the same choices
    // repeats the sheet; a fresh one is used only when none is stored.
    seed_->setText(s->value(SeedKey, freshSeed()).toString());
    solution_->setChecked(s->value(SolutionKey, false).toBool());

    connect(saveButton, &QPushButton::clicked, this, &SheetDialog::save);
    connect(buttons, &QDialogButtonBox::rejected, this, &SheetDialog::reject);
}

// Hides the list of written files too, so that a refusal does not stand beside the result of an
// earlier save.
bool SheetDialog::say(const QString& why) {
    showProblem(problem_, why);
    done_->setVisible(false);
    return false;
}

// Reads the widgets into options. On nullopt the reason is already on the dialog, so the caller
// has only to stop.
std::optional<SheetOptions> SheetDialog::options() {
    SheetOptions o;
    for (std::size_t i = 0; i < kinds_.size(); ++i) {
        if (kinds_[i]->isChecked()) {
            // With boxes 0 and 2 ticked, this takes the kinds of entries 0 and 2.
            o.kinds.push_back(SheetKinds()[i].kind);
        }
    }
    o.order = order_->value();
    o.maxAbs = maxAbs_->value();
    o.variants = variants_->value();
    o.withSolution = solution_->isChecked();
    bool ok = false;
    // The conversion fails on empty text, on anything that is not a whole number and on a value
    // past 64 bits; only ok tells such a failure from a true seed of 0.
    o.seed = seed_->text().toULongLong(&ok);
    if (!ok) {
        say(QStringLiteral("Зерно — целое число от 0 до 18446744073709551615."));
        return std::nullopt;
    }
    if (const auto why = SheetRefusal(o)) {
        say(QString::fromStdString(*why));
        return std::nullopt;
    }
    problem_->setVisible(false);
    return o;
}

// Kinds are stored by name, joined by commas as the constructor splits them, for instance
// "det,system". A name must therefore hold no comma, and renaming a kind loses its stored tick.
void SheetDialog::remember(const SheetOptions& o) const {
    QStringList names;
    for (SheetKind k : o.kinds) {
        for (const SheetKindEntry& e : SheetKinds()) {
            if (e.kind == k) {
                names.append(QLatin1String(e.name));
            }
        }
    }
    const std::unique_ptr<QSettings> s = settings();
    s->setValue(KindsKey, names.join(QLatin1Char(',')));
    s->setValue(OrderKey, o.order);
    s->setValue(MaxAbsKey, o.maxAbs);
    s->setValue(VariantsKey, o.variants);
    // Stored as decimal text, the form the seed field takes back; a seed typed as 007 returns as
    // 7.
    s->setValue(SeedKey, QString::number(o.seed));
    s->setValue(SolutionKey, o.withSolution);
}

// True only when the files are written; a refusal, a cancelled file dialog and a failed write all
// give false.
bool SheetDialog::save() {
    const auto o = options();
    if (!o) {
        return false;
    }
    // Done before the file dialog, so the choices are kept even when the user cancels there or the
    // write fails.
    remember(*o);
    const auto chosen = messages().savePdf(this, QStringLiteral("Сохранить лист заданий"));
    if (!chosen) {
        return false;
    }
    const SheetFiles files = sheetFilesBeside(*chosen);
    // A sheet of 60 variants with the methods takes a good part of a second,
    // the PDFs most of it: the pointer shows that the program is at work.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto error = writeSheetFiles(*o, files, QDate::currentDate());
    // Restored before the error box can open, which would otherwise appear under the wait cursor.
    QGuiApplication::restoreOverrideCursor();
    if (error) {
        messages().error(this, errorCaption(Captions::Russian), *error);
        return false;
    }
    QStringList names;
    for (const QString& f : {files.sheetPdf, files.keyPdf, files.sheetTex, files.keyTex}) {
        names.append(QFileInfo(f).fileName());
    }
    // Both values go in through one arg call: chained calls would take a "%2" inside a folder's
    // name for the second placeholder.
    done_->setText(QStringLiteral("Записано в %1: %2")
                       .arg(QDir::toNativeSeparators(QFileInfo(files.sheetPdf).absolutePath()),
                            names.join(QStringLiteral(", "))));
    done_->setVisible(true);
    return true;
}

} // namespace kv::ui
