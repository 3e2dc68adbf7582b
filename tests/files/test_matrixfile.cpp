#include "files/matrixfile.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <pwd.h>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using kv::FileError;
using kv::FileErrorKind;
using kv::TMatrix;

// A target full of values that no file below carries, with counts of its own,
// so that any position a read should not touch shows up when it changes.
TMatrix Sentinel() {
    TMatrix m;
    m.Rows = 7;
    m.Cols = 9;
    for (int r = 1; r <= kv::MaxDim; ++r) {
        for (int c = 1; c <= kv::MaxDim; ++c) {
            m.at(r, c) = -1000000 - r * 1000 - c;
        }
    }
    return m;
}

TMatrix Make(int rows, int cols, const std::vector<std::int32_t>& rowOrder) {
    TMatrix m;
    m.Rows = static_cast<std::uint8_t>(rows);
    m.Cols = static_cast<std::uint8_t>(cols);
    std::size_t i = 0;
    for (int r = 1; r <= rows && i < rowOrder.size(); ++r) {
        for (int c = 1; c <= cols && i < rowOrder.size(); ++c) {
            m.at(r, c) = rowOrder[i++];
        }
    }
    return m;
}

// What a good read leaves: `before` with the file's counts and elements, and
// every other grid position as it was.
TMatrix AfterRead(TMatrix before, int rows, int cols, const std::vector<std::int32_t>& rowOrder) {
    before.Rows = static_cast<std::uint8_t>(rows);
    before.Cols = static_cast<std::uint8_t>(cols);
    std::size_t i = 0;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            before.at(r, c) = rowOrder.at(i++);
        }
    }
    return before;
}

void WriteBytes(const fs::path& p, const Bytes& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << p;
}

Bytes ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every name below the folder with the bytes of each file, so a test can tell
// that a failed save changed nothing anywhere, and left no temporary file.
std::map<std::string, Bytes> Contents(const fs::path& dir) {
    std::map<std::string, Bytes> all;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string name = fs::relative(e.path(), dir).string();
        all[name] = e.is_regular_file() ? ReadBytes(e.path()) : Bytes{};
    }
    return all;
}

std::set<std::string> Listing(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : Contents(dir)) {
        names.insert(entry.first);
    }
    return names;
}

bool IsRoot() {
    return geteuid() == 0;
}

// Permissions do not stop root, and the suite runs as root on CI. There the
// current case runs again in a copy of this program started as the user
// nobody (setpriv drops every privilege and group), and it passes or fails
// with the child. The copy lies in a fresh folder that nobody can reach,
// wherever the build tree is. Skipped, with the reason, only where there is
// no such user or no setpriv.
void RunAsNobody() {
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) {
        GTEST_SKIP() << "running as root, and there is no user nobody to run this case as";
    }
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty()) {
        GTEST_SKIP() << "running as root, and setpriv (util-linux) is not installed";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path copy = fs::path(dir.path().toStdString()) / "test_matrixfile";
    fs::copy_file(fs::read_symlink("/proc/self/exe"), copy);
    fs::permissions(dir.path().toStdString(), fs::perms::owner_all | fs::perms::group_read |
                                                  fs::perms::group_exec | fs::perms::others_read |
                                                  fs::perms::others_exec);

    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name =
        QString::fromStdString(std::string(test->test_suite_name()) + "." + test->name());
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setWorkingDirectory(dir.path());
    child.start(setpriv,
                {QStringLiteral("--reuid=%1").arg(nobody->pw_uid),
                 QStringLiteral("--regid=%1").arg(nobody->pw_gid), QStringLiteral("--clear-groups"),
                 QString::fromStdString(copy.string()), QStringLiteral("--gtest_filter=") + name});
    ASSERT_TRUE(child.waitForFinished(120000)) << "the unprivileged run did not end";
    const std::string output = child.readAll().toStdString();
    // The filter must have found the case, and the case must have passed.
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
}

class MatrixFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tmp_.isValid()); }
    // Tests take write permission from folders; give it back, or the
    // temporary folder could not be removed.
    void TearDown() override {
        for (const auto& e : fs::recursive_directory_iterator(Dir())) {
            // Not through links: a loop has no status.
            if (fs::is_directory(e.symlink_status())) {
                fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
            }
        }
        // QTemporaryDir lists the folder through Qt, which skips names that
        // are not UTF-8 and so could not remove it.
        for (const auto& e : fs::directory_iterator(Dir())) {
            fs::remove_all(e.path());
        }
    }
    fs::path Dir() const { return fs::path(tmp_.path().toStdString()); }
    std::string At(const std::string& name) const { return (Dir() / name).string(); }

private:
    QTemporaryDir tmp_;
};

class CurrentDir {
public:
    explicit CurrentDir(const fs::path& p) : old_(fs::current_path()) { fs::current_path(p); }
    ~CurrentDir() { fs::current_path(old_); }
    CurrentDir(const CurrentDir&) = delete;
    CurrentDir& operator=(const CurrentDir&) = delete;

private:
    fs::path old_;
};

struct SplitCase {
    std::uint16_t value;
    std::uint8_t low;
    std::uint8_t high;
};

constexpr SplitCase kSplits[] = {
    {0, 0x00, 0x00},     {255, 0xFF, 0x00},   {256, 0x00, 0x01},   {32767, 0xFF, 0x7F},
    {32768, 0x00, 0x80}, {32772, 0x04, 0x80}, {45112, 0x38, 0xB0}, {65535, 0xFF, 0xFF},
};

TEST(MatrixFileBytes, SplitAndJoinAgreeWithTheTable) {
    for (const auto& s : kSplits) {
        std::uint8_t low = 0xAA;
        std::uint8_t high = 0xAA;
        kv::Get256_10(low, high, s.value);
        EXPECT_EQ(low, s.low) << s.value;
        EXPECT_EQ(high, s.high) << s.value;
        std::uint16_t joined = 0;
        kv::Get10_256(s.low, s.high, joined);
        EXPECT_EQ(joined, s.value);
    }
}

TEST(MatrixFileBytes, JoinUndoesSplitForEveryValue) {
    for (std::uint32_t v = 0; v <= 0xFFFF; ++v) {
        std::uint8_t low = 0;
        std::uint8_t high = 0;
        kv::Get256_10(low, high, static_cast<std::uint16_t>(v));
        std::uint16_t back = 0;
        kv::Get10_256(low, high, back);
        ASSERT_EQ(back, v);
    }
}

struct ReadCase {
    const char* name;
    Bytes bytes;
    std::optional<FileError> error; // nullopt: the read succeeds
    int rows = 0;                   // on success, what the file holds
    int cols = 0;
    std::vector<std::int32_t> elements{};
};

const FileError kShort{FileErrorKind::Other, kv::ShortFileText};
const FileError kRange{FileErrorKind::Other, kv::RangeCheckText};

const ReadCase kReads[] = {
    {"OneByOneHoldingFive", {0x01, 0x01, 0x04, 0x80}, std::nullopt, 1, 1, {5}},
    {"EdgeValues",
     {0x01, 0x03, 0x00, 0x00, 0xFF, 0x7F, 0xFF, 0xFF},
     std::nullopt,
     1,
     3,
     {-32767, 0, 32768}},
    {"SmallValues",
     {0x04, 0x01, 0xFF, 0x7F, 0x00, 0x80, 0xFE, 0x7F, 0x38, 0xB0},
     std::nullopt,
     4,
     1,
     {0, 1, -1, 12345}},
    {"RowOrder",
     {0x02, 0x03, 0x00, 0x80, 0x01, 0x80, 0x02, 0x80, 0x03, 0x80, 0x04, 0x80, 0x05, 0x80},
     std::nullopt,
     2,
     3,
     {1, 2, 3, 4, 5, 6}},
    {"HeaderZeroZero", {0x00, 0x00}, std::nullopt, 0, 0, {}},
    {"ZeroRowsFiveCols", {0x00, 0x05}, std::nullopt, 0, 5, {}},
    {"FiveRowsZeroColsAndTrailingBytes", {0x05, 0x00, 0x12, 0x34}, std::nullopt, 5, 0, {}},
    {"LongerThanAnnounced", {0x01, 0x01, 0x04, 0x80, 0xDE, 0xAD, 0xBE}, std::nullopt, 1, 1, {5}},
    {"HundredRowsZeroCols", {0x64, 0x00}, std::nullopt, 100, 0, {}},
    {"ThreeByThreeWithTenElementBytes",
     {0x03, 0x03, 0x00, 0x80, 0x01, 0x80, 0x02, 0x80, 0x03, 0x80, 0x04, 0x80},
     kShort},
    {"OneElementByteShort", {0x01, 0x02, 0x00, 0x80, 0x01}, kShort},
    {"HeaderOnlyOfAOneByOne", {0x01, 0x01}, kShort},
    {"OneByteFile", {0x01}, kShort},
    {"EmptyFile", {}, kShort},
    {"RowsAboveHundred", {0x65, 0x01, 0x04, 0x80}, kRange},
    {"ColsAboveHundred", {0x01, 0x65, 0x04, 0x80}, kRange},
    {"BothCountsFF", {0xFF, 0xFF}, kRange},
    // The counts are refused before any element is looked for.
    {"RowsAboveHundredAndShort", {0x65, 0x00, 0x01}, kRange},
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadTable : public MatrixFileTest, public ::testing::WithParamInterface<ReadCase> {};

// The whole record is compared, so a read that writes outside the file's
// size, or changes anything at all when it fails, is caught.
TEST_P(ReadTable, LeavesExactlyWhatTheFileSays) {
    const ReadCase& c = GetParam();
    const std::string path = At("m.kv");
    WriteBytes(path, c.bytes);

    const TMatrix before = Sentinel();
    TMatrix into = before;
    const auto error = kv::ReadMatrixFile(path, into);

    EXPECT_EQ(error, c.error);
    if (c.error) {
        EXPECT_TRUE(into == before) << "a failed read changed the target";
    } else {
        EXPECT_EQ(into.Rows, c.rows);
        EXPECT_EQ(into.Cols, c.cols);
        EXPECT_TRUE(into == AfterRead(before, c.rows, c.cols, c.elements));
    }
    EXPECT_EQ(ReadBytes(path), c.bytes) << "reading changed the file";
}

INSTANTIATE_TEST_SUITE_P(Files, ReadTable, ::testing::ValuesIn(kReads),
                         [](const auto& info) { return std::string(info.param.name); });

struct MissingCase {
    const char* name;
    std::function<std::string(const fs::path& dir)> make; // returns the name to open
};

const MissingCase kMissing[] = {
    {"NoFileOfThatName", [](const fs::path& d) { return (d / "absent.kv").string(); }},
    {"AFolder",
     [](const fs::path& d) {
         fs::create_directory(d / "folder.kv");
         return (d / "folder.kv").string();
     }},
    {"EmptyName", [](const fs::path&) { return std::string(); }},
    {"DanglingLink",
     [](const fs::path& d) {
         fs::create_symlink(d / "gone.kv", d / "link.kv");
         return (d / "link.kv").string();
     }},
    // The system would stop at the NUL and read "m".
    {"NameWithANul",
     [](const fs::path& d) {
         WriteBytes(d / "m", {0x01, 0x01, 0x04, 0x80});
         return (d / "m").string() + std::string("\0.kv", 4);
     }},
};

void PrintTo(const MissingCase& c, std::ostream* os) {
    *os << c.name;
}

class MissingTable : public MatrixFileTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingTable, IsNoSuchFileAndChangesNothing) {
    const std::string path = GetParam().make(Dir());
    const TMatrix before = Sentinel();
    TMatrix into = before;
    EXPECT_EQ(kv::ReadMatrixFile(path, into),
              (FileError{FileErrorKind::NoSuchFile, kv::NoSuchFileText}));
    EXPECT_TRUE(into == before);
}

INSTANTIATE_TEST_SUITE_P(Files, MissingTable, ::testing::ValuesIn(kMissing),
                         [](const auto& info) { return std::string(info.param.name); });

void ExpectSystemText(const std::optional<FileError>& error) {
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind, FileErrorKind::Other);
    EXPECT_FALSE(error->text.empty());
    for (const char* ours :
         {kv::NoSuchFileText, kv::CannotCreateText, kv::NoMatrixText, kv::NoFileNameText,
          kv::ShortFileText, kv::RangeCheckText, kv::NotAFileText}) {
        EXPECT_NE(error->text, ours);
    }
}

// A name bound to a socket exists, but open() refuses it whoever we are.
std::string BindSocket(const fs::path& p) {
    const std::string path = p.string();
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof(addr.sun_path)) {
        ADD_FAILURE() << "socket path too long: " << path;
        return path;
    }
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0) {
        ADD_FAILURE() << "cannot bind a socket: " << std::strerror(errno);
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return path;
}

struct UnopenableCase {
    const char* name;
    bool needsNonRoot; // permissions do not stop root
    std::function<std::string(const fs::path& dir)> make;
    int err; // whose system text the failure carries
};

const UnopenableCase kUnopenable[] = {
    {"NoReadPermission", true,
     [](const fs::path& d) {
         WriteBytes(d / "locked.kv", {0x01, 0x01, 0x04, 0x80});
         fs::permissions(d / "locked.kv", fs::perms::none);
         return (d / "locked.kv").string();
     },
     EACCES},
};

void PrintTo(const UnopenableCase& c, std::ostream* os) {
    *os << c.name;
}

class UnopenableTable : public MatrixFileTest,
                        public ::testing::WithParamInterface<UnopenableCase> {};

TEST_P(UnopenableTable, GivesTheSystemTextAndChangesNothing) {
    const UnopenableCase& c = GetParam();
    if (c.needsNonRoot && IsRoot()) {
        RunAsNobody(); // root reads a file without read permission
        return;
    }
    const std::string path = c.make(Dir());
    const TMatrix before = Sentinel();
    TMatrix into = before;
    const auto error = kv::ReadMatrixFile(path, into);
    ASSERT_NO_FATAL_FAILURE(ExpectSystemText(error));
    // The message names the file: the system's text alone does not say which.
    EXPECT_EQ(error->text,
              std::string(kv::OpenFailedText) + " «" + path + "»: " + std::strerror(c.err));
    EXPECT_TRUE(into == before);
}

INSTANTIATE_TEST_SUITE_P(Files, UnopenableTable, ::testing::ValuesIn(kUnopenable),
                         [](const auto& info) { return std::string(info.param.name); });

// Names that exist but are no regular file are refused before they are
// opened: a FIFO without a writer would block the read for ever.
struct SpecialCase {
    const char* name;
    std::function<std::string(const fs::path& dir)> make;
};

const SpecialCase kSpecial[] = {
    {"Socket", [](const fs::path& d) { return BindSocket(d / "sock"); }},
    {"Fifo",
     [](const fs::path& d) {
         const std::string path = (d / "pipe.kv").string();
         if (::mkfifo(path.c_str(), 0600) != 0) {
             ADD_FAILURE() << "cannot make a FIFO: " << std::strerror(errno);
         }
         return path;
     }},
    {"CharacterDevice", [](const fs::path&) { return std::string("/dev/null"); }},
};

void PrintTo(const SpecialCase& c, std::ostream* os) {
    *os << c.name;
}

class SpecialTable : public MatrixFileTest, public ::testing::WithParamInterface<SpecialCase> {};

TEST_P(SpecialTable, IsRefusedWithoutOpeningAndChangesNothing) {
    const std::string path = GetParam().make(Dir());
    const TMatrix before = Sentinel();
    TMatrix into = before;
    const auto error = kv::ReadMatrixFile(path, into);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind, FileErrorKind::Other);
    EXPECT_EQ(error->text, kv::NotAFileText);
    EXPECT_TRUE(into == before);
}

INSTANTIATE_TEST_SUITE_P(Files, SpecialTable, ::testing::ValuesIn(kSpecial),
                         [](const auto& info) { return std::string(info.param.name); });

struct WriteCase {
    const char* name;
    int rows;
    int cols;
    std::vector<std::int32_t> elements{};
    Bytes bytes;
};

const WriteCase kWrites[] = {
    {"OneByOneHoldingFive", 1, 1, {5}, {0x01, 0x01, 0x04, 0x80}},
    {"EdgeValues", 1, 3, {-32767, 0, 32768}, {0x01, 0x03, 0x00, 0x00, 0xFF, 0x7F, 0xFF, 0xFF}},
    {"SmallValues",
     2,
     2,
     {0, 1, -1, 12345},
     {0x02, 0x02, 0xFF, 0x7F, 0x00, 0x80, 0xFE, 0x7F, 0x38, 0xB0}},
    {"RowOrderOfTwoByThree",
     2,
     3,
     {1, 2, 3, -4, -5, -6},
     {0x02, 0x03, 0x00, 0x80, 0x01, 0x80, 0x02, 0x80, 0xFB, 0x7F, 0xFA, 0x7F, 0xF9, 0x7F}},
    {"ThreeByOneColumn",
     3,
     1,
     {256, -256, 32767},
     {0x03, 0x01, 0xFF, 0x80, 0xFF, 0x7E, 0xFE, 0xFF}},
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class WriteTable : public MatrixFileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteTable, WritesTheLayoutAndReadsBack) {
    const WriteCase& c = GetParam();
    const std::string path = At("m.kv");
    const TMatrix m = Make(c.rows, c.cols, c.elements);

    EXPECT_EQ(kv::WriteRefusal(m), std::nullopt);
    ASSERT_EQ(kv::WriteMatrixFile(path, m), std::nullopt);
    EXPECT_EQ(ReadBytes(path), c.bytes);

    const TMatrix before = Sentinel();
    TMatrix back = before;
    ASSERT_EQ(kv::ReadMatrixFile(path, back), std::nullopt);
    EXPECT_TRUE(back == AfterRead(before, c.rows, c.cols, c.elements));
}

INSTANTIATE_TEST_SUITE_P(Files, WriteTable, ::testing::ValuesIn(kWrites),
                         [](const auto& info) { return std::string(info.param.name); });

// The positions outside the size are neither stored nor checked, and a read
// leaves the target's own positions outside the size alone.
TEST_F(MatrixFileTest, OnlyTheSizeTravelsThroughTheFile) {
    TMatrix m = Make(2, 2, {1, 2, 3, 4});
    m.at(5, 5) = 7;
    m.at(3, 1) = 40000; // outside the size: would be refused inside it
    EXPECT_EQ(kv::WriteRefusal(m), std::nullopt);
    const std::string path = At("m.kv");
    ASSERT_EQ(kv::WriteMatrixFile(path, m), std::nullopt);
    EXPECT_EQ(ReadBytes(path).size(), 10u);

    TMatrix into = Make(5, 5, std::vector<std::int32_t>(25, 9));
    ASSERT_EQ(kv::ReadMatrixFile(path, into), std::nullopt);
    EXPECT_EQ(into.Rows, 2);
    EXPECT_EQ(into.Cols, 2);
    EXPECT_EQ(into.at(2, 2), 4);
    EXPECT_EQ(into.at(5, 5), 9);
    EXPECT_EQ(into.at(3, 1), 9);
    EXPECT_EQ(into.at(1, 3), 9);
}

TEST_F(MatrixFileTest, HundredByHundredRoundTrip) {
    TMatrix m;
    m.Rows = 100;
    m.Cols = 100;
    std::mt19937 gen(20260);
    std::uniform_int_distribution<std::int32_t> dist(kv::MinFileElement, kv::MaxFileElement);
    for (auto& row : m.Grid) {
        for (auto& v : row) {
            v = dist(gen);
        }
    }
    m.at(1, 1) = kv::MinFileElement;
    m.at(100, 100) = kv::MaxFileElement;
    m.at(1, 100) = 0;
    m.at(100, 1) = -1;

    const std::string path = At("big.kv");
    ASSERT_EQ(kv::WriteMatrixFile(path, m), std::nullopt);
    const Bytes bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 2u + 2u * 100 * 100);
    EXPECT_EQ(bytes[0], 100);
    EXPECT_EQ(bytes[1], 100);
    // (1,100) is the 100th element, (100,1) the 9901st: row order.
    EXPECT_EQ(bytes[2 + 2 * 99], 0xFF);
    EXPECT_EQ(bytes[2 + 2 * 99 + 1], 0x7F);
    EXPECT_EQ(bytes[2 + 2 * 9900], 0xFE);
    EXPECT_EQ(bytes[2 + 2 * 9900 + 1], 0x7F);

    TMatrix back = Sentinel();
    ASSERT_EQ(kv::ReadMatrixFile(path, back), std::nullopt);
    EXPECT_TRUE(back == m);
}

// Names are given relative to the current folder, so each lands in ours: no
// extension added, nothing trimmed, UTF-8 kept.
TEST_F(MatrixFileTest, NameIsUsedExactlyAsGiven) {
    const std::string names[] = {"m1", "матрица 1.kv", " m2 ", "m3."};
    CurrentDir here(Dir());
    for (const auto& name : names) {
        ASSERT_EQ(kv::WriteMatrixFile(name, Make(1, 1, {5})), std::nullopt) << name;
        EXPECT_EQ(ReadBytes(Dir() / name), (Bytes{0x01, 0x01, 0x04, 0x80})) << name;
        TMatrix back;
        ASSERT_EQ(kv::ReadMatrixFile(name, back), std::nullopt) << name;
        EXPECT_EQ(back.at(1, 1), 5) << name;
    }
    EXPECT_EQ(Listing(Dir()), std::set<std::string>(std::begin(names), std::end(names)));
}

// A name is the system's bytes, UTF-8 or not: the file of exactly that name
// is read, and a save makes exactly that name (no replacement characters).
TEST_F(MatrixFileTest, NamesThatAreNotUtf8AreUsedAsTheirBytes) {
    const std::string names[] = {
        "m\xff\xfe.kv", // bytes that begin no UTF-8 sequence
        "w\xff.kv",
        "\xc0\xaf", // an overlong '/'
        "a\xed\xa0\x80"
        "b",                // an encoded surrogate
        "t\xe2\x82",        // a sequence cut short
        "\xf4\x90\x80\x80", // above U+10FFFF
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(testing::PrintToString(name));
        WriteBytes(Dir() / ("in-" + name), {0x01, 0x01, 0x04, 0x80});
        TMatrix into = Sentinel();
        ASSERT_EQ(kv::ReadMatrixFile(At("in-" + name), into), std::nullopt);
        EXPECT_TRUE(into == AfterRead(Sentinel(), 1, 1, {5}));

        ASSERT_EQ(kv::WriteMatrixFile(At("out-" + name), Make(1, 2, {-1, 7})), std::nullopt);
        EXPECT_EQ(ReadBytes(Dir() / ("out-" + name)), (Bytes{0x01, 0x02, 0xFE, 0x7F, 0x06, 0x80}));
    }
    std::set<std::string> expected;
    for (const std::string& name : names) {
        expected.insert("in-" + name);
        expected.insert("out-" + name);
    }
    EXPECT_EQ(Listing(Dir()), expected);
}

// A save through a symbolic link replaces the file it names and keeps the
// link; the replaced file keeps its permissions, a new one gets 0666 less
// the umask.
TEST_F(MatrixFileTest, SavingKeepsLinksAndPermissions) {
    WriteBytes(Dir() / "target.kv", Bytes(10, 0x11));
    fs::permissions(Dir() / "target.kv",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("target.kv", Dir() / "link.kv");
    ASSERT_EQ(kv::WriteMatrixFile(At("link.kv"), Make(1, 1, {5})), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(Dir() / "link.kv"));
    EXPECT_EQ(ReadBytes(Dir() / "target.kv"), (Bytes{0x01, 0x01, 0x04, 0x80}));
    EXPECT_EQ(fs::status(Dir() / "target.kv").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::set<std::string> names; // Listing() would resolve the link
    for (const auto& e : fs::directory_iterator(Dir())) {
        names.insert(e.path().filename().string());
    }
    EXPECT_EQ(names, (std::set<std::string>{"link.kv", "target.kv"}));

    const mode_t oldMask = ::umask(027);
    const auto error = kv::WriteMatrixFile(At("new.kv"), Make(1, 1, {5}));
    ::umask(oldMask);
    ASSERT_EQ(error, std::nullopt);
    EXPECT_EQ(fs::status(Dir() / "new.kv").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Names up to the system's 255 bytes, in one byte or two a character: the
// temporary file beside the target must not be longer than the target.
struct LongNameCase {
    const char* name;
    std::string file;
};

std::string Repeat(const std::string& part, std::size_t times) {
    std::string all;
    for (std::size_t i = 0; i < times; ++i) {
        all += part;
    }
    return all;
}

const LongNameCase kLongNames[] = {
    {"Ascii250", Repeat("m", 247) + ".kv"},
    {"Cyrillic250", Repeat("м", 122) + "123.kv"}, // 122 two-byte letters
    {"Ascii255", Repeat("n", 252) + ".kv"},
    {"Cyrillic255", Repeat("ж", 125) + "12.kv"},
};

void PrintTo(const LongNameCase& c, std::ostream* os) {
    *os << c.name;
}

class LongNameTable : public MatrixFileTest, public ::testing::WithParamInterface<LongNameCase> {};

TEST_P(LongNameTable, SavesNewAndReplacesAndLeavesNoTemporary) {
    const std::string& file = GetParam().file;
    ASSERT_GE(file.size(), 250u);
    ASSERT_LE(file.size(), 255u);
    ASSERT_EQ(kv::WriteMatrixFile(At(file), Make(1, 1, {5})), std::nullopt);
    EXPECT_EQ(ReadBytes(Dir() / file), (Bytes{0x01, 0x01, 0x04, 0x80}));
    // Once more over the file it made, as a file opened under that name is
    // saved back.
    ASSERT_EQ(kv::WriteMatrixFile(At(file), Make(1, 2, {-1, 7})), std::nullopt);
    EXPECT_EQ(ReadBytes(Dir() / file), (Bytes{0x01, 0x02, 0xFE, 0x7F, 0x06, 0x80}));
    EXPECT_EQ(Listing(Dir()), std::set<std::string>{file});
}

INSTANTIATE_TEST_SUITE_P(Files, LongNameTable, ::testing::ValuesIn(kLongNames),
                         [](const auto& info) { return std::string(info.param.name); });

// Each name in the folder as it stands, without following links: a link by
// what it points at, a file by its bytes.
std::map<std::string, std::string> Entries(const fs::path& dir) {
    std::map<std::string, std::string> all;
    for (const auto& e : fs::directory_iterator(dir)) {
        const fs::path p = e.path();
        std::string what;
        if (fs::is_symlink(fs::symlink_status(p))) {
            what = "link to ";
            what += fs::read_symlink(p).string();
        } else if (fs::is_regular_file(fs::symlink_status(p))) {
            const Bytes bytes = ReadBytes(p);
            what = "file ";
            what.append(bytes.begin(), bytes.end());
        } else {
            what = "other";
        }
        all[p.filename().string()] = what;
    }
    return all;
}

// Links that lead to no file and to no name a file could take: the save is
// refused with the system's text, and every link stays as it was.
struct LinkCase {
    const char* name;
    std::function<std::string(const fs::path& dir)> make;
    FileError error;
};

const FileError kLoop{FileErrorKind::Other, std::strerror(ELOOP)};

const LinkCase kLinks[] = {
    {"TwoLinksInALoop",
     [](const fs::path& d) {
         fs::create_symlink("b.kv", d / "a.kv");
         fs::create_symlink("a.kv", d / "b.kv");
         return (d / "a.kv").string();
     },
     kLoop},
    {"LinkToItself",
     [](const fs::path& d) {
         fs::create_symlink("self.kv", d / "self.kv");
         return (d / "self.kv").string();
     },
     kLoop},
    {"LoopThroughAnAbsoluteName",
     [](const fs::path& d) {
         fs::create_symlink(d / "y.kv", d / "x.kv");
         fs::create_symlink("x.kv", d / "y.kv");
         return (d / "y.kv").string();
     },
     kLoop},
    {"FolderThatLoops",
     [](const fs::path& d) {
         fs::create_symlink("there", d / "here");
         fs::create_symlink("here", d / "there");
         return (d / "here" / "m1").string();
     },
     kLoop},
    {"ChainLongerThanTheSystemFollows",
     [](const fs::path& d) {
         for (int k = 0; k < 45; ++k) {
             const std::string from = std::string("l").append(std::to_string(k));
             const std::string to = std::string("l").append(std::to_string(k + 1));
             fs::create_symlink(to, d / from);
         }
         return (d / "l0").string();
     },
     kLoop},
    // A link into a folder that is not there: as a save into that folder.
    {"LinkIntoNoFolder",
     [](const fs::path& d) {
         fs::create_symlink("nowhere/m1", d / "lost.kv");
         return (d / "lost.kv").string();
     },
     FileError{FileErrorKind::CannotCreate, kv::CannotCreateText}},
};

void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}

class LinkTable : public MatrixFileTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkTable, IsRefusedAndKeepsTheLinks) {
    const std::string path = GetParam().make(Dir());
    const auto before = Entries(Dir());
    EXPECT_EQ(kv::WriteMatrixFile(path, Make(1, 1, {5})), GetParam().error);
    EXPECT_EQ(Entries(Dir()), before);
}

INSTANTIATE_TEST_SUITE_P(Files, LinkTable, ::testing::ValuesIn(kLinks),
                         [](const auto& info) { return std::string(info.param.name); });

// Root saving a file of another user's, directly or through a link, gives
// the replacement that user's owner and group, and the file's permissions
// with them; a new file is root's.
TEST_F(MatrixFileTest, SavingKeepsOwnerAndGroupWhereAllowed) {
    if (!IsRoot()) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) {
        GTEST_SKIP() << "there is no user nobody to own the file";
    }
    const fs::path target = Dir() / "theirs.kv";
    WriteBytes(target, Bytes(6, 0x11));
    ASSERT_EQ(::chown(target.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(::chmod(target.c_str(), 02640), 0); // set-group-ID survives the chown
    fs::create_symlink("theirs.kv", Dir() / "link.kv");
    for (const char* name : {"theirs.kv", "link.kv"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(kv::WriteMatrixFile(At(name), Make(1, 1, {5})), std::nullopt);
        struct stat info {};
        ASSERT_EQ(::stat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, nobody->pw_uid);
        EXPECT_EQ(info.st_gid, nobody->pw_gid);
        EXPECT_EQ(info.st_mode & 07777, 02640u);
        EXPECT_EQ(ReadBytes(target), (Bytes{0x01, 0x01, 0x04, 0x80}));
    }
    ASSERT_EQ(kv::WriteMatrixFile(At("mine.kv"), Make(1, 1, {5})), std::nullopt);
    struct stat mine {};
    ASSERT_EQ(::stat(At("mine.kv").c_str(), &mine), 0);
    EXPECT_EQ(mine.st_uid, 0u);
}

TEST_F(MatrixFileTest, SavingReplacesALongerFileWhole) {
    const std::string path = At("m1");
    WriteBytes(path, Bytes(30, 0x11));
    ASSERT_EQ(kv::WriteMatrixFile(path, Make(1, 1, {5})), std::nullopt);
    EXPECT_EQ(ReadBytes(path), (Bytes{0x01, 0x01, 0x04, 0x80}));
    EXPECT_EQ(Listing(Dir()), (std::set<std::string>{"m1"}));
}

struct RefusalCase {
    const char* name;
    std::function<TMatrix()> make;
    FileError error;
};

TMatrix WithElement(int rows, int cols, int r, int c, std::int32_t v) {
    TMatrix m =
        Make(rows, cols, std::vector<std::int32_t>(static_cast<std::size_t>(rows * cols), 1));
    m.at(r, c) = v;
    return m;
}

const FileError kNoMatrix{FileErrorKind::NoMatrix, kv::NoMatrixText};

const RefusalCase kRefusals[] = {
    {"ZeroRowsFiveCols", [] { return Make(0, 5, {}); }, kNoMatrix},
    {"FiveRowsZeroCols", [] { return Make(5, 0, {}); }, kNoMatrix},
    {"ZeroByZero", [] { return TMatrix{}; }, kNoMatrix},
    {"FortyThousandAtTwoOne", [] { return WithElement(2, 2, 2, 1, 40000); }, kRange},
    {"OneBelowTheLeast", [] { return WithElement(3, 3, 3, 3, -32768); }, kRange},
    {"OneAboveTheMost", [] { return WithElement(3, 3, 1, 1, 32769); }, kRange},
    {"Int32Min", [] { return WithElement(1, 2, 1, 2, INT32_MIN); }, kRange},
    {"Int32Max", [] { return WithElement(2, 1, 2, 1, INT32_MAX); }, kRange},
    {"RowsAboveHundred",
     [] {
         TMatrix m;
         m.Rows = 101;
         m.Cols = 1;
         return m;
     },
     kRange},
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusalTable : public MatrixFileTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTable, TouchesNoFile) {
    const RefusalCase& c = GetParam();
    const TMatrix m = c.make();
    WriteBytes(Dir() / "m1", {0x01, 0x02, 0x00, 0x80, 0x01, 0x80});
    const auto before = Contents(Dir());

    EXPECT_EQ(kv::WriteMatrixFile(At("m1"), m), c.error);
    EXPECT_EQ(kv::WriteMatrixFile(At("new.kv"), m), c.error);
    // Without a name: the same refusal, before the name is missed.
    EXPECT_EQ(kv::WriteRefusal(m), c.error);
    EXPECT_EQ(kv::WriteMatrixFile("", m), c.error);
    EXPECT_EQ(Contents(Dir()), before);
}

INSTANTIATE_TEST_SUITE_P(Files, RefusalTable, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatrixFileTest, EmptyNameIsRefusedAndWritesNothing) {
    CurrentDir here(Dir());
    EXPECT_EQ(kv::WriteMatrixFile("", Make(1, 1, {5})),
              (FileError{FileErrorKind::Other, kv::NoFileNameText}));
    EXPECT_TRUE(Listing(Dir()).empty());
}

struct CreateCase {
    const char* name;
    bool needsNonRoot; // permissions do not stop root
    std::function<std::string(const fs::path& dir)> make;
};

constexpr fs::perms ReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec;

const CreateCase kCreates[] = {
    {"ParentIsAFile", false,
     [](const fs::path& d) {
         WriteBytes(d / "plain", {0x00});
         return (d / "plain" / "m1").string();
     }},
    {"NoSuchFolder", false, [](const fs::path& d) { return (d / "nowhere" / "m1").string(); }},
    {"NameWithANul", false,
     [](const fs::path& d) { return (d / "m").string() + std::string("\0.kv", 4); }},
    {"NameIsAFolder", false,
     [](const fs::path& d) {
         fs::create_directory(d / "sub");
         return (d / "sub").string();
     }},
    {"UnwritableFolder", true,
     [](const fs::path& d) {
         fs::create_directory(d / "ro");
         fs::permissions(d / "ro", ReadOnlyFolder);
         return (d / "ro" / "m1").string();
     }},
    // The file itself is writable, but the folder is not: writing the file in
    // place would work, and would lose the old file if it failed half-way, so
    // the save is refused as a whole.
    {"UnwritableFolderOverAnExistingFile", true,
     [](const fs::path& d) {
         fs::create_directory(d / "ro");
         WriteBytes(d / "ro" / "m1", {0x01, 0x01, 0x00, 0x80});
         fs::permissions(d / "ro", ReadOnlyFolder);
         return (d / "ro" / "m1").string();
     }},
    {"ReadOnlyExistingFile", true,
     [](const fs::path& d) {
         WriteBytes(d / "m1", {0x01, 0x01, 0x00, 0x80});
         fs::permissions(d / "m1", fs::perms::owner_read);
         return (d / "m1").string();
     }},
};

void PrintTo(const CreateCase& c, std::ostream* os) {
    *os << c.name;
}

class CreateTable : public MatrixFileTest, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(CreateTable, CannotCreateAndLeavesNothing) {
    const CreateCase& c = GetParam();
    if (c.needsNonRoot && IsRoot()) {
        RunAsNobody(); // root may write into a folder without write permission
        return;
    }
    const std::string path = c.make(Dir());
    const auto before = Contents(Dir());
    EXPECT_EQ(kv::WriteMatrixFile(path, Make(1, 1, {5})),
              (FileError{FileErrorKind::CannotCreate, kv::CannotCreateText}));
    EXPECT_EQ(Contents(Dir()), before);
}

INSTANTIATE_TEST_SUITE_P(Files, CreateTable, ::testing::ValuesIn(kCreates),
                         [](const auto& info) { return std::string(info.param.name); });

// A file size limit makes the writes fail part-way, as a full disk would, and
// it holds for root too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit lower = old_;
        lower.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &lower) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok() const { return ok_; }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
    bool ok_ = false;
};

struct LimitCase {
    const char* name;
    rlim_t bytes;
};

// A 100 x 100 file is 20002 bytes. The limits make the first write fail
// outright, come back short, or pass with only the last buffered bytes
// failing when they are flushed.
const LimitCase kLimits[] = {
    {"NothingFits", 0},
    {"FailsEarly", 4096},
    {"TwoBytesShort", 20000},
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

class LimitTable : public MatrixFileTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(LimitTable, WriteFailingPartWayKeepsTheOldFile) {
    const fs::path path = Dir() / "m1";
    const Bytes old{0x01, 0x02, 0x00, 0x80, 0x01, 0x80};
    WriteBytes(path, old);
    TMatrix big;
    big.Rows = 100;
    big.Cols = 100;

    std::optional<FileError> error;
    {
        FileSizeLimit limit(GetParam().bytes);
        ASSERT_TRUE(limit.ok());
        error = kv::WriteMatrixFile(path.string(), big);
    }
    ASSERT_NO_FATAL_FAILURE(ExpectSystemText(error));
    EXPECT_EQ(error->text, std::strerror(EFBIG));
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(Listing(Dir()), (std::set<std::string>{"m1"}));
}

INSTANTIATE_TEST_SUITE_P(Files, LimitTable, ::testing::ValuesIn(kLimits),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
