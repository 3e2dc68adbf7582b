#include "ui/commandline.h"

#include "files/filename.h"

#include <array>
#include <charconv>
#include <string_view>

namespace kv::ui {

namespace {

using namespace std::string_view_literals;

// The options that QCoreApplication, QGuiApplication, QApplication and the
// xcb platform plugin read and take out of argv, spelled with one dash; Qt
// takes each with two dashes as well. The geometry, title and icon spellings
// of X11 are the xcb plugin's.
constexpr std::array QtWithValue = {"-platform"sv,        "-platformpluginpath"sv,
                                    "-platformtheme"sv,   "-plugin"sv,
                                    "-qwindowgeometry"sv, "-geometry"sv,
                                    "-qwindowtitle"sv,    "-title"sv,
                                    "-qwindowicon"sv,     "-icon"sv,
                                    "-session"sv,         "-smkey"sv,
                                    "-style"sv,           "-stylesheet"sv,
                                    "-display"sv,         "-name"sv,
                                    "-visual"sv,          "-qmljsdebugger"sv};
constexpr std::array QtAlone = {"-reverse"sv, "-testability"sv, "-widgetcount"sv,
                                "-dograb"sv,  "-nograb"sv,      "-sync"sv};
// The ones that also take their value after '=' in the same argument.
constexpr std::array QtWithEquals = {"-style="sv, "-stylesheet="sv, "-qmljsdebugger="sv};

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& names, std::string_view option) {
    for (const auto name : names) {
        if (name == option) {
            return true;
        }
    }
    return false;
}

template <std::size_t N>
bool prefixListed(const std::array<std::string_view, N>& prefixes, std::string_view option) {
    for (const auto prefix : prefixes) {
        if (option.starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

const QString HelpText =
    QStringLiteral("Использование: kvilon [параметр…] [--] [файл…]\n"
                   "Калькулятор целочисленных матриц: сумма, разность и произведение матриц,\n"
                   "определитель, транспонирование, обратная матрица и решение системы\n"
                   "линейных уравнений по правилу Крамера.\n"
                   "\n"
                   "Параметры:\n"
                   "  -h, -?, --help   показать эту справку и выйти\n"
                   "  -v, --version    показать версию и выйти\n"
                   "  --               дальше только имена файлов, даже начинающиеся с «-»\n"
                   "\n"
                   "Лист заданий для группы (без окон, файлы sheet.pdf, key.pdf, sheet.tex,\n"
                   "key.tex в папке ПАПКА):\n"
                   "  --sheet ВИДЫ     виды заданий через запятую: det, inverse, system, rank,\n"
                   "                   general, eigen\n"
                   "  --variants N     число вариантов, от 1 до 60 (по умолчанию 1)\n"
                   "  --order n        порядок матриц, от 1 до 8 (по умолчанию 3)\n"
                   "  --max-entry M    наибольший по модулю элемент, от 1 до 99 (по умолчанию 9)\n"
                   "  --seed S         зерно: с тем же зерном — те же варианты (по умолчанию 0)\n"
                   "  --with-solution  в ответах — и ход решения\n"
                   "  --out ПАПКА      куда записать файлы (обязательно)\n"
                   "\n"
                   "Аргументы:\n"
                   "  файл             файл матрицы (.kv): каждый откроется в новом редакторе\n"
                   "\n"
                   "До «--» понимаются и общие параметры Qt, например -style ИМЯ,\n"
                   "-platform ИМЯ, -reverse.\n");

CommandLine refusal(const QString& what) {
    CommandLine line;
    line.action = CommandLine::Action::Error;
    line.text = QStringLiteral("kvilon: %1\nСправка: kvilon --help\n").arg(what);
    return line;
}

// The options of a sheet, each with its value but "--with-solution".
constexpr std::array SheetWithValue = {"--sheet"sv,     "--variants"sv, "--order"sv,
                                       "--max-entry"sv, "--seed"sv,     "--out"sv};

// A whole number of the option's, the whole argument; the reason otherwise.
template <class T>
std::optional<T> wholeNumber(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

QList<QByteArray> argumentBytes(int argc, const char* const* argv) {
    QList<QByteArray> out;
    for (int i = 0; i < argc; ++i) {
        out.append(QByteArray(argv[i]));
    }
    return out;
}

CommandLine readCommandLine(const QList<QByteArray>& arguments) {
    CommandLine line;
    bool help = false;
    bool version = false;
    bool sheet = false;
    QStringList sheetOptions; // given without "--sheet" they are refused
    const qsizetype count = arguments.size();
    qsizetype i = 1;
    for (; i < count; ++i) {
        const std::string_view argument(arguments[i].constData(),
                                        static_cast<std::size_t>(arguments[i].size()));
        if (argument == "--"sv) {
            break;
        }
        if (!argument.starts_with('-') || argument == "-"sv) {
            line.files.append(kv::DisplayName(std::string(argument)));
            continue;
        }
        if (argument == "-h"sv || argument == "-?"sv || argument == "--help"sv) {
            help = true;
            continue;
        }
        if (argument == "-v"sv || argument == "--version"sv) {
            version = true;
            continue;
        }
        if (argument == "--with-solution"sv) {
            sheetOptions.append(QString::fromUtf8(argument.data(), qsizetype(argument.size())));
            line.sheet.withSolution = true;
            continue;
        }
        if (listed(SheetWithValue, argument)) {
            const QString name = QString::fromUtf8(argument.data(), qsizetype(argument.size()));
            if (i + 1 >= count || arguments[i + 1] == "--") {
                return refusal(QStringLiteral("параметру «%1» нужно значение").arg(name));
            }
            const std::string_view value(arguments[i + 1].constData(),
                                         static_cast<std::size_t>(arguments[i + 1].size()));
            ++i;
            const auto notNumber = [&] {
                return refusal(QStringLiteral("значение «%1» параметра «%2» — не целое число")
                                   .arg(kv::DisplayName(std::string(value)), name));
            };
            if (argument == "--sheet"sv) {
                sheet = true;
                auto kinds = ParseSheetKinds(value);
                if (auto* why = std::get_if<std::string>(&kinds)) {
                    return refusal(QString::fromStdString(*why));
                }
                line.sheet.kinds = std::get<std::vector<SheetKind>>(kinds);
                continue;
            }
            sheetOptions.append(name);
            if (argument == "--out"sv) {
                line.sheetFolder = kv::DisplayName(std::string(value));
            } else if (argument == "--seed"sv) {
                const auto seed = wholeNumber<std::uint64_t>(value);
                if (!seed) {
                    return notNumber();
                }
                line.sheet.seed = *seed;
            } else {
                const auto number = wholeNumber<int>(value);
                if (!number) {
                    return notNumber();
                }
                (argument == "--variants"sv ? line.sheet.variants
                 : argument == "--order"sv  ? line.sheet.order
                                            : line.sheet.maxAbs) = *number;
            }
            continue;
        }
        // Qt reads "--style" as "-style".
        const std::string_view option =
            argument.starts_with("--"sv) ? argument.substr(1) : argument;
        if (listed(QtAlone, option) || prefixListed(QtWithEquals, option)) {
            continue;
        }
        if (listed(QtWithValue, option)) {
            if (i + 1 >= count || arguments[i + 1] == "--") {
                return refusal(QStringLiteral("параметру «%1» нужно значение")
                                   .arg(kv::DisplayName(std::string(argument))));
            }
            ++i;
            continue;
        }
        return refusal(QStringLiteral("неизвестный параметр «%1»")
                           .arg(kv::DisplayName(std::string(argument))));
    }
    line.qtArgc = static_cast<int>(i);
    for (++i; i < count; ++i) {
        line.files.append(kv::DisplayName(arguments[i].toStdString()));
    }
    if (help) {
        line.action = CommandLine::Action::Help;
        line.text = HelpText;
    } else if (version) {
        line.action = CommandLine::Action::Version;
        line.text = QStringLiteral("Kvilon %1\n").arg(QStringLiteral(KV_VERSION));
    } else if (sheet) {
        if (line.sheetFolder.isEmpty()) {
            return refusal(QStringLiteral("для листа заданий нужна папка: --out ПАПКА"));
        }
        if (!line.files.isEmpty()) {
            return refusal(
                QStringLiteral("лист заданий не открывает файлов: «%1»").arg(line.files.first()));
        }
        if (const auto why = SheetRefusal(line.sheet)) {
            return refusal(QString::fromStdString(*why));
        }
        line.action = CommandLine::Action::Sheet;
    } else if (!sheetOptions.isEmpty()) {
        return refusal(
            QStringLiteral("параметр «%1» — только вместе с --sheet").arg(sheetOptions.first()));
    }
    return line;
}

} // namespace kv::ui
