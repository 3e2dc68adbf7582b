#include "files/filename.h"

#include <gtest/gtest.h>

#include <QString>

#include <ostream>
#include <string>
#include <vector>

namespace {

using kv::DisplayName;
using kv::NativeName;

struct NameCase {
    const char* name;
    std::string bytes;
    std::u16string text; // what DisplayName makes of them
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

const NameCase kNames[] = {
    {"Empty", "", u""},
    {"Ascii", "m1.kv", u"m1.kv"},
    {"Cyrillic", "матрица.kv", u"матрица.kv"},
    {"FourByteCharacter", "\xf0\x9f\x98\x80", u"\U0001F600"},
    {"LowHalfInTheEscapeRange", "\xf0\x90\x82\x80", u"\U00010080"},
    {"NotUtf8", "m\xff\xfe.kv", u"m\xdcff\xdcfe.kv"},
    {"Overlong", "\xc0\xaf", u"\xdcc0\xdcaf"},
    {"EncodedSurrogate", "a\xed\xa0\x80z", u"a\xdced\xdca0\xdc80z"},
    {"CutShort", "t\xe2\x82", u"t\xdce2\xdc82"},
    {"CutShortBeforeAValidOne", "\xe2\x82\xd0\xb6", u"\xdce2\xdc82\x0436"},
    {"AboveTheLastCharacter", "\xf4\x90\x80\x80", u"\xdcf4\xdc90\xdc80\xdc80"},
    {"LoneContinuation", "\x80", u"\xdc80"},
    {"Nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
};

class NameTable : public testing::TestWithParam<NameCase> {};

TEST_P(NameTable, DecodesAndComesBackAsTheSameBytes) {
    const QString text = DisplayName(GetParam().bytes);
    EXPECT_EQ(text.toStdU16String(), GetParam().text);
    EXPECT_EQ(NativeName(text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Names, NameTable, testing::ValuesIn(kNames),
                         [](const auto& info) { return std::string(info.param.name); });

// Text that no decoding made: valid text is its UTF-8, a lone surrogate
// outside the escapes is what the platform makes of it.
TEST(NativeName, EncodesTextAsUtf8) {
    EXPECT_EQ(NativeName(QStringLiteral("матрица 1.kv")), "матрица 1.kv");
    EXPECT_EQ(NativeName(QString(QChar(0xD800))), "\xef\xbf\xbd");
    EXPECT_EQ(NativeName(QString(QChar(0xDC7F))), "\xef\xbf\xbd");
}

} // namespace

namespace {

struct RefusalCase {
    const char* name;
    QString file;
    const char* says; // a part of the refusal, or nullptr for none
};

QString repeated(const QString& part, int times) {
    return part.repeated(times);
}

const RefusalCase kRefusals[] = {
    {"NameOf255Bytes", "/tmp/" + repeated("a", 255), nullptr},
    {"NameOf256Bytes", "/tmp/" + repeated("a", 256), "длиннее 255 байт (в нём 256"},
    {"NameOf251PlusPdf", "/tmp/" + repeated("a", 251) + ".pdf", nullptr},
    {"NameOf252PlusPdf", "/tmp/" + repeated("a", 252) + ".pdf", "(в нём 256 с расширением)"},
    // 128 Cyrillic letters are 128 characters but 256 bytes.
    {"CyrillicOf254Bytes", "/tmp/" + repeated("ж", 127), nullptr},
    {"CyrillicOf256Bytes", "/tmp/" + repeated("ж", 128), "в нём 256"},
    {"BareName", repeated("b", 256), "в нём 256"},
    {"LongFolderShortName", "/" + repeated("d", 300) + "/m.kv", nullptr},
    {"PathOf4095Bytes", repeated("/" + repeated("p", 199), 20) + "/" + repeated("q", 94), nullptr},
    {"PathOf4096Bytes", repeated("/" + repeated("p", 199), 20) + "/" + repeated("q", 95),
     "Путь к файлу длиннее 4095 байт (в нём 4096)"},
    {"Empty", "", nullptr},
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusalTable : public testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTable, RefusesWhatTheSystemWouldNotTake) {
    const RefusalCase& c = GetParam();
    const auto refusal = kv::FileNameRefusal(c.file);
    ASSERT_EQ(refusal.has_value(), c.says != nullptr) << refusal.value_or("").toStdString();
    if (refusal) {
        EXPECT_TRUE(refusal->contains(QString::fromUtf8(c.says))) << refusal->toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Names, RefusalTable, testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
