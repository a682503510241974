// The recovery file: the whole working state written and read back exactly, nothing of a damaged,
// foreign or newer file trusted; and the files of the copies of the program that share a state folder.
#include "core/text/Cp932.h"
#include "core/recovery/Recovery.h"
#include "core/recovery/RecoverySession.h"
#include "tests/support/DataFiles.h"
#include "tests/support/FailingFileOps.h"
#include "tests/support/TempDir.h"
#include "tests/core/recovery/SampleState.h"

#include <gtest/gtest.h>

#include <filesystem>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace harmona;
using namespace harmona::testing_support;

TEST(RecoveryFile, HoldsTheWholeWorkingState)
{
    const WorkingState state = sampleState();
    const auto bytes = encodeRecovery(state);
    ASSERT_TRUE(bytes.has_value());
    const auto back = decodeRecovery(*bytes);
    ASSERT_TRUE(back.has_value()) << static_cast<int>(back.error().problem);
    EXPECT_EQ(*back, state);
    EXPECT_EQ(back->race.raceSlots.row(2), buildResultRow(state.race.raceSlots.runner(2)->values, 2));
    EXPECT_EQ(*decodeRecovery(*encodeRecovery(WorkingState{})), WorkingState{});
}

// Read as strictly as a horse table: a file cut short, changed by hand, of another program or of a newer
// version is not trusted, and says which.
TEST(RecoveryFile, TrustsNothingThatIsNotAsItWasWritten)
{
    const std::string good = *encodeRecovery(sampleState());
    const std::string text = *fromCp932(good);
    auto changed = [&](const std::string& from, const std::string& to) {
        std::string t = text;
        t.replace(t.find(from), from.size(), to);
        return *toCp932(t);
    };
    using P = RecoveryError::Problem;
    const std::pair<std::string, P> cases[] = {
        {"", P::notRecovery},
        {good.substr(0, good.size() - 2), P::damaged},  // the last line end gone
        {good.substr(0, good.size() - 3), P::damaged},  // its last field never closes
        {good.substr(0, good.size() / 2), P::damaged},
        {repeat(emptyHorseLine, 80), P::notRecovery},
        {"garbage \x01\x02\xff", P::notRecovery},
        {changed("harmona-recovery", "harmona-recovery2"), P::notRecovery},
        {changed("\"harmona-recovery\",\"2\"", "\"harmona-recovery\",\"3\""), P::newerVersion},
        {changed("\"harmona-recovery\",\"2\"", "\"harmona-recovery\",\"0\""), P::damaged},
        {changed("\"harmona-recovery\",\"2\"", "\"harmona-recovery\",\"1\""), P::damaged},  // one line too many
        {changed("\"results\",\"listMaking\"", "\"results\",\"list\""), P::damaged},
        {changed("\"0\",\"1\",\"-1\",\"4\",\"2\"", "\"0\",\"1\",\"-1\",\"5\",\"2\""), P::damaged},
        {changed("\"results\"", "\"finish\""), P::damaged},
        {changed("\"42\"", "\"81\""), P::damaged},
        {changed("\"12\"", "\"13\""), P::damaged},
        {changed("\"手入力\",\"\"", "\"手入力\",\"entry?\""), P::damaged},
        {changed("\"ベータ\",\"result\"", "\"\",\"result\""), P::damaged},
        {changed("%25", "%2"), P::damaged},
        {changed("\"1.34.6\",\"35.2\"", "\"1.34.6\",\"35.2\",\"extra\""), P::damaged},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto decoded = decodeRecovery(cases[i].first);
        ASSERT_FALSE(decoded.has_value()) << "case " << i;
        EXPECT_EQ(decoded.error().problem, cases[i].second) << "case " << i;
    }
}

namespace {

// Lines of a recovery file: quoted fields, commas, CR LF.
std::string line(std::initializer_list<std::string> fields)
{
    std::string out;
    for (const std::string& f : fields)
        out += (out.empty() ? "\"" : ",\"") + f + "\"";
    return out + "\r\n";
}

std::string emptySlotLines(int n)
{
    return repeat(line({"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}), n);
}

// The recovery file of the sample state's race as the program's first version wrote it, byte for byte:
// no editor line, and the banner where the mode before now stands.
std::string version1File()
{
    const std::string winner = R"("ハルモナ","山田","牝４","480","3.5","53","佐藤","絶好","◎","○","▲","△","－","備考","1.34.6","","10",)";
    std::string t = line({"harmona-recovery", "1", "1797000000", "/home/u/%E8%A1%A8 100%25/%E9%A6%AC%F0%9F%98%80%0A.csv",
                          "/home/u/%E3%83%89%E3%82%AD%E3%83%A5%E3%83%A1%E3%83%B3%E3%83%88/%E3%83%8F%E3%83%AB%E3%83%A2%E3%83%8A",
                          "42"});
    t += line({"ハルモナ", "山田", "牝４", "480", "3.5", "53", "佐藤", "絶好", "◎", "○", "▲", "△", "－", "備考"});
    t += repeat(emptyHorseLine, 78);
    t += "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"二行\r\nの \"\"備考\"\", と,\"\r\n";
    t += line({"results", "みなと特別", "みなと特別結果", "みなと特別結果", "12", "0", "1.34.6", "35.2", "0", "クビ", "0", "1"});
    t += "\"ハルモナ\",\"result\"," + winner + "\"\"\r\n";
    t += "\"ベータ\",\"result\"," + std::string(R"("ベータ","山田","牝４","480","3.5","53","佐藤","絶好","◎","○","▲","△","－","備考","1.34.6","","10",)") +
         "\"１ 1/2\"\r\n";
    t += emptySlotLines(2);
    t += line({"手入力", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""});
    t += "\"出走表の馬\",\"entry\"," + winner + "\"\"\r\n";
    t += emptySlotLines(12);
    return *toCp932(t);
}

}  // namespace

// A file the first version wrote reads as it was: its race whole, the mode before taken as the idle
// start, no mark chosen in the lists.
TEST(RecoveryFile, ReadsTheFirstVersionsFiles)
{
    WorkingState expected = sampleState();
    expected.editor = EditorShown{};
    expected.race.modeBefore = TableMode::idle;
    expected.race.fifthMarkShown = true;  // the results mode shows no mark: written as hidden
    const auto back = decodeRecovery(version1File());
    ASSERT_TRUE(back.has_value()) << static_cast<int>(back.error().problem);
    EXPECT_EQ(*back, expected);

    // The list making kept its winner state in the margin box alone, and the fifth mark's visibility
    // where no mark shows: waiting for a winner, the fifth mark with the others.
    std::string list = line({"harmona-recovery", "1", "0", "", "", "1"}) + repeat(emptyHorseLine, 80) +
                       line({"listMaking", "A", "", "出走馬リスト作成(.csv)", "16", "0", "", "", "", "", "0", "0"}) +
                       emptySlotLines(18);
    const auto listMaking = decodeRecovery(*toCp932(list));
    ASSERT_TRUE(listMaking.has_value());
    RaceState race;
    race.mode = TableMode::listMaking;
    race.raceCardFileName = "A";
    race.runnerCount = 16;
    race.winnerAwaited = true;
    EXPECT_EQ(listMaking->race, race);
    EXPECT_EQ(listMaking->editor, EditorShown{});
}

// The file the released program writes of the sample state, byte for byte (fixtures/version2.recovery): a
// recovery left by it is read whole, and the same state is still written as those bytes.
TEST(RecoveryFile, ReadsAndWritesTheReleasedVersionsFilesByteForByte)
{
    const std::string released = TempDir::read(std::string(HARMONA_RECOVERY_FIXTURES) + "/version2.recovery");
    ASSERT_FALSE(released.empty());
    const auto back = decodeRecovery(released);
    ASSERT_TRUE(back.has_value()) << static_cast<int>(back.error().problem);
    EXPECT_EQ(*back, sampleState());
    const auto written = encodeRecovery(sampleState());
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(*written, released);
}

TEST(RecoverySession, KeepsAndRemovesItsOwnFile)
{
    TempDir dir;
    auto session = RecoverySession::open(dir.file("state/harmona"));
    ASSERT_TRUE(session.has_value()) << session.error().errorNumber;
    RecoverySession& s = **session;
    s.write(sampleState());
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(*loadRecovery(s.recoveryPath()), sampleState());
    s.remove();
    ASSERT_TRUE(s.flush());
    EXPECT_FALSE(std::filesystem::exists(fsPath(s.recoveryPath())));
    s.write(sampleState());
    s.close();  // a proper end: nothing of this copy stays
    EXPECT_TRUE(std::filesystem::is_empty(fsPath(s.folder())));
}

// A copy that ends any other way leaves its file; the next copy takes it, while the file of a copy that
// still runs is never offered. Two left behind go to two copies, one each.
TEST(RecoverySession, OffersOnlyWhatEndedCopiesLeftBehind)
{
    TempDir dir;
    const std::string folder = dir.file("harmona");
    auto running = std::move(*RecoverySession::open(folder));
    running->write(sampleState());
    ASSERT_TRUE(running->flush());

    // Two copies killed in the middle of their work: ended with no close, as a kill leaves them. (Windows
    // lets go of a handle's lock however its process ends, as it does when the handle is closed: there
    // the copy is a session ended without its close.)
    for (const char* name : {"first", "second"}) {
        auto work = [&] {
            auto killed = RecoverySession::open(folder);
            WorkingState state = sampleState();
            state.race.raceCardFileName = name;
            (*killed)->write(state);
            (*killed)->flush();
        };
#ifdef _WIN32
        work();
#else
        const pid_t child = ::fork();
        if (child == 0) {
            work();
            ::_exit(0);
        }
        ::waitpid(child, nullptr, 0);
#endif
    }

    auto next = std::move(*RecoverySession::open(folder));
    auto other = std::move(*RecoverySession::open(folder));
    auto one = next->takeLeftBehind();
    auto two = other->takeLeftBehind();
    ASSERT_TRUE(one && two);
    EXPECT_NE(one->path(), two->path());
    EXPECT_NE(one->path(), running->recoveryPath());
    EXPECT_EQ(next->takeLeftBehind(), nullptr);  // the running copy's is not on offer, the taken ones neither
    const auto first = one->load();
    ASSERT_TRUE(first.has_value());
    EXPECT_NE(first->race.raceCardFileName, two->load()->race.raceCardFileName);

    // Declined: set aside under another name, offered no more. Restored: gone.
    const auto aside = one->setAside("declined");
    ASSERT_TRUE(aside.has_value());
    EXPECT_TRUE(std::filesystem::exists(fsPath(*aside)));
    two->discard();
    one.reset();
    two.reset();
    EXPECT_EQ(next->takeLeftBehind(), nullptr);
    EXPECT_EQ(*loadRecovery(*aside), *first);
}

// The user is told once when the file stops being written, whatever number of writes then fail, and once
// when it is written again; each time after that as well.
TEST(RecoverySession, ReportsOnceWhenWritingStopsAndOnceWhenItWorksAgain)
{
    TempDir dir;
    FillingDisk disk;
    auto session = std::move(*RecoverySession::open(dir.file("harmona"), disk));
    std::vector<int> reports;
    session->setWriteReport([&](int errorNumber) { reports.push_back(errorNumber); });
    auto writeAll = [&](int times) {
        for (int i = 0; i < times; ++i) {
            WorkingState state = sampleState();
            state.cursor = i + 1;
            session->write(state);
            session->flush();
        }
    };
    writeAll(2);
    EXPECT_TRUE(reports.empty());
    disk.full = true;
    writeAll(3);
    EXPECT_FALSE(session->flush());
    EXPECT_EQ(reports, std::vector<int>{ENOSPC});
    EXPECT_EQ(loadRecovery(session->recoveryPath())->cursor, 2);  // the last that was written stays whole
    disk.full = false;
    writeAll(2);
    EXPECT_EQ(reports, (std::vector<int>{ENOSPC, 0}));
    disk.full = true;
    writeAll(1);
    EXPECT_EQ(reports, (std::vector<int>{ENOSPC, 0, ENOSPC}));
    session->setWriteReport(nullptr);
    disk.full = false;
    writeAll(1);
    EXPECT_EQ(reports.size(), 3u);
}

// The recovery file names its encoding, so it is never guessed: work whose Shift_JIS is UTF-8 text as well
// comes back as it was; and a file that goes on past its last line is not the program's.
TEST(RecoveryFile, IsReadInTheEncodingItNamesAndNoFurther)
{
    WorkingState state = sampleState();
    state.table.record(2)[HorseField::horseName] = "谺掀";  // 欝v in UTF-8
    state.table.record(3)[HorseField::horseName] = "篝選";
    const std::string bytes = *encodeRecovery(state);
    EXPECT_TRUE(bytes.starts_with("\"harmona-recovery\",\"2\",\"Shift_JIS\"\r\n"));
    const auto back = decodeRecovery(bytes);
    ASSERT_TRUE(back.has_value()) << static_cast<int>(back.error().problem);
    EXPECT_EQ(*back, state);

    std::string named = bytes;
    named.replace(named.find("Shift_JIS"), 9, "UTF-8");
    EXPECT_EQ(decodeRecovery(named).error().problem, RecoveryError::Problem::damaged);

    TempDir dir;
    const std::string path = dir.file("a.recovery");
    TempDir::write(path, bytes + std::string(1 << 20, '\0'));  // a megabyte of zeros after it
    const auto followed = loadRecovery(path);
    ASSERT_FALSE(followed.has_value());
    EXPECT_EQ(followed.error().problem, RecoveryError::Problem::damaged);
    EXPECT_FALSE(decodeRecovery(bytes + "\r\n").has_value());
}
