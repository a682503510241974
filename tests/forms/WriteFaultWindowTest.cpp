// Every writer broken at every step: the old file stays exactly as it was, no temporary file is
// left, the user is told, and nothing in memory changes.
#include "tests/support/FailingFileOps.h"
#include "tests/support/TempDir.h"
#include "tests/support/MainWindowFixture.h"

using namespace harmona;
using namespace harmona::testing_support;
using Step = FailingFileOps::Step;

namespace {

class WriteFaultWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform.programDir = QString::fromStdString(dir.path());
        window = std::make_unique<MainWindow>(platform, ops);
        window->showAtStart();
    }

    // Runs `write` with the given step failing, and checks what a failed write must leave.
    void expectSafeFailure(Step step, int nth, const std::function<void()>& write, const std::string& file,
                           const std::string& oldContent, const char* success)
    {
        SCOPED_TRACE("step " + std::to_string(static_cast<int>(step)) + ", write " + std::to_string(nth));
        const HorseTable tableBefore = window->horseTable();
        const RaceSlots slotsBefore = window->raceSlots();
        ops.failAt(step, nth);
        platform.messages.clear();
        write();
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_NE(platform.messages[0].text, QString::fromUtf8(success));
        EXPECT_TRUE(platform.messages[0].text.contains(QStringLiteral("保存できませんでした")));
        EXPECT_EQ(TempDir::read(file), oldContent);
        EXPECT_EQ(dir.entryCount(), 1u);  // no temporary file beside it
        EXPECT_EQ(window->horseTable(), tableBefore);
        for (int n = 1; n <= RaceSlots::Count; ++n) {
            EXPECT_EQ(window->raceSlots().name(n), slotsBefore.name(n));
            EXPECT_EQ(window->raceSlots().row(n), slotsBefore.row(n));
        }
    }

    // Fails every step in turn, and the nth write for every n a whole write makes, then lets it
    // succeed once more.
    void breakEveryStep(const std::function<void()>& write, const std::string& file, const char* success,
                        const std::string& oldContent = "old content")
    {
        ops.failAt(Step::None);
        write();  // a first, whole write tells how many writes there are
        const int totalWrites = ops.writes;
        ASSERT_GE(totalWrites, 2);
        TempDir::write(file, oldContent);
        for (Step step : {Step::Open, Step::Fsync, Step::Close, Step::Rename})
            expectSafeFailure(step, 1, write, file, oldContent, success);
        for (int n = 1; n <= totalWrites && !HasFailure(); ++n)
            expectSafeFailure(Step::Write, n, write, file, oldContent, success);
        ops.failAt(Step::None);
        platform.messages.clear();
        write();
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].text, QString::fromUtf8(success));
        EXPECT_NE(TempDir::read(file), oldContent);
    }

    ControlsOf ui() const { return ControlsOf(*window); }

    TempDir dir;
    FakePlatform platform;
    FailingFileOps ops{Step::None};
    std::unique_ptr<MainWindow> window;
};

}  // namespace

TEST_F(WriteFaultWindowTest, HorseTableSave)
{
    ui().edit("horseNameEdit")->setText(QStringLiteral("ハルモナ"));
    ui().edit("ownerNameEdit")->setText(QStringLiteral("やまだ"));
    const QString path = QString::fromStdString(dir.file("horses.csv"));
    breakEveryStep(
        [&] {
            platform.answerSave(path);
            ui().button("saveButton")->click();
        },
        dir.file("horses.csv"), "セーブしました");
}

TEST_F(WriteFaultWindowTest, TableFile)
{
    platform.answerInput(QStringLiteral("レースA"));
    ui().button("raceCardButton")->click();
    ui().edit("slotNameEdits", 0)->setText(QStringLiteral("手入力"));
    breakEveryStep([&] { ui().button("writeTableButton")->click(); }, dir.file("レースA"), "保存しました",
                   "<TABLE  border=2>\r\nan older table\r\n");
}
