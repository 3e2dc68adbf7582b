#include "core/fields.h"

#include "core/numtext.h"

#include <string>
#include <utility>

namespace kv {

namespace {

Refusal Error(std::string text) {
    return {MsgKind::Error, std::move(text)};
}

} // namespace

std::variant<int, Refusal> ReadIndex(std::string_view text, IndexField field) {
    const std::string name =
        field == IndexField::Row ? "Значение i (строка)" : "Значение j (столбец)";
    const auto v = ReadInteger(text);
    if (!v) {
        return Error(name + " введено с ошибкой");
    }
    if (*v < 1) {
        return Error(name + " должно быть больше 0");
    }
    if (*v > MaxDim) {
        return Error(name + " не должно превосходить 100");
    }
    return *v;
}

std::variant<std::int32_t, Refusal> ReadElement(std::string_view text) {
    if (const auto v = ReadInteger(text)) {
        return *v;
    }
    return Error("Значение элемента задано с ошибкой");
}

std::variant<std::int32_t, Refusal> ReadScalar(std::string_view text) {
    if (const auto v = ReadInteger(text)) {
        return *v;
    }
    return Error("Число k записано с ошибкой");
}

} // namespace kv
