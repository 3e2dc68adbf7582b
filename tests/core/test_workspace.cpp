// The hand-over of the main window's new and open commands to the next editor.

#include "core/workspace.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The count, the flag and the file name are globals, so they are reset before each test and again
// after it, to leave nothing for other tests.
class Reserve : public ::testing::Test {
protected:
    void SetUp() override { kv::ResetWorkspace(); }
    void TearDown() override { kv::ResetWorkspace(); }
};

// A warning, where the refusals of pasted text are errors.
const kv::Refusal kTooMany{kv::MsgKind::Warning, kv::TooManyEditorsText};

TEST_F(Reserve, NewAndOpenRaiseTheCountAndSayWhatToOpen) {
    kv::OpenFileName = "earlier.kv";
    // The argument std::nullopt asks for a new matrix; the result std::nullopt means that nothing
    // was refused.
    EXPECT_EQ(kv::ReserveEditor(std::nullopt), std::nullopt);
    EXPECT_EQ(kv::EditorCount, 1);
    EXPECT_FALSE(kv::OpenOnCreate);
    EXPECT_EQ(kv::OpenFileName, "earlier.kv"); // a new editor leaves the last name alone

    EXPECT_EQ(kv::ReserveEditor(std::string("/tmp/m.kv")), std::nullopt);
    EXPECT_EQ(kv::EditorCount, 2);
    EXPECT_TRUE(kv::OpenOnCreate);
    EXPECT_EQ(kv::OpenFileName, "/tmp/m.kv");

    EXPECT_EQ(kv::ReserveEditor(std::nullopt), std::nullopt);
    // The flag was true after the open above, so a new editor has to clear it.
    EXPECT_FALSE(kv::OpenOnCreate);
    EXPECT_EQ(kv::OpenFileName, "/tmp/m.kv");
}

TEST_F(Reserve, The300CellsBoundTheEditors) {
    struct Row {
        int count;
        bool refused;
    };
    // 299 is the last count admitted and becomes 300, at which the next request is refused.
    for (const Row row : {Row{0, false}, Row{298, false}, Row{299, false}, Row{300, true}}) {
        // Needed in each round: the one before left "x.kv" as the name, and the refused round
        // expects it empty.
        kv::ResetWorkspace();
        kv::EditorCount = row.count;
        // Asks without reserving, so the count must not move.
        EXPECT_EQ(kv::EditorLimitRefusal().has_value(), row.refused) << row.count;
        const auto refusal = kv::ReserveEditor(std::string("x.kv"));
        if (row.refused) {
            EXPECT_EQ(refusal, kTooMany);
            EXPECT_EQ(kv::EditorCount, row.count);
            EXPECT_FALSE(kv::OpenOnCreate); // a refusal changes nothing
            EXPECT_EQ(kv::OpenFileName, "");
        } else {
            EXPECT_EQ(refusal, std::nullopt) << row.count;
            EXPECT_EQ(kv::EditorCount, row.count + 1);
        }
    }
    EXPECT_EQ(std::string(kv::TooManyEditorsText),
              "Создано уже 300 окон редактора матриц — больше в этом сеансе создать нельзя. "
              "Чтобы открыть новую матрицу, перезапустите программу.");
}

} // namespace
