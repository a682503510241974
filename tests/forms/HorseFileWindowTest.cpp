/*
 * Drives the main window's save and open buttons against files in a temporary folder, with a fake
 * platform that records each dialog and message box and answers them from replies queued
 * beforehand. Each test queues its answers with answerSave, answerOpen and answerMessage before
 * clicking, and then checks the recorded messages, the window's table, its boxes and the bytes on
 * disk right after the click. The checks cover confirmations, cancelling, failed writes, refused
 * or ambiguous files, the question before opening over unsaved edits, hard links, and extended
 * attributes that a save could not carry over.
 */
#include "forms/CoreText.h"
#include "tests/support/TempDir.h"
#include "core/text/Cp932.h"
#include "tests/support/DataFiles.h"
#include "core/race/HorseTableFile.h"
#include "tests/support/SystemFiles.h"

#ifndef _WIN32
#include <sys/xattr.h>
#endif

#include <cerrno>
#include <filesystem>
#include "tests/support/MainWindowFixture.h"

using namespace harmona;
using namespace harmona::testing_support;

namespace {

// The cases below use emptyLine.substr(2) to finish a line after writing their own first field, so
// this line must begin with an empty quoted field of two bytes.
const std::string& emptyLine = emptyHorseLine;
// emptyLines(n) gives n empty records; a whole table is 80 lines, the count that the refusal
// messages ask for.
const auto emptyLines = emptyHorseLines;

// Save and open dialogs share these checks: the title, the three filters in this order, the
// program folder as the starting folder, and a parent window.
void expectHorseDialog(const FileDialogSettings& s, const QString& programDir)
{
    EXPECT_EQ(s.title, QStringLiteral("★Karvona★ - ハルモナ"));
    EXPECT_EQ(fileTypes(s),
              QStringList({"csv形式 (.csv) *.csv", "テキスト形式 (.txt) *.txt", "すべての形式 (*.*) *.*"}));
    EXPECT_EQ(s.initialFolder, programDir);
    EXPECT_NE(s.owner, nullptr);
}

// Each test gets a fresh TempDir; path() turns a file name in it into the QString form that the
// dialog answers take.
class HorseFileWindowTest : public MainWindowTest {
protected:
    QString path(const char* name) const { return QString::fromStdString(dir.file(name)); }
    TempDir dir;
};

}  // namespace

TEST_F(HorseFileWindowTest, SavesTheWholeTableAndConfirms)
{
    // Position 2 puts the typed fields into the second record, so the file should hold one empty
    // line, the edited line, then 78 more: 1 + 1 + 78 = 80.
    recordScrollBar()->setValue(2);
    type(ui().edit("horseNameEdit"), QStringLiteral("ハルモナ"));
    type(ui().edit("sexAgeEdit"), QStringLiteral("牝４"));
    // The old content makes this a check that the save replaces the file rather than adding to it.
    TempDir::write(dir.file("horses.csv"), "old");

    platform.answerSave(path("horses.csv"));
    click("saveButton");

    ASSERT_EQ(platform.saveDialogs.size(), 1u);
    expectHorseDialog(platform.saveDialogs[0], platform.programDir);
    EXPECT_EQ(platform.saveDialogs[0].defaultSuffix, QStringLiteral("csv"));
    // After a save the table folder becomes the folder of the chosen file.
    EXPECT_EQ(window->tableFolder(), QString::fromStdString(dir.path()));
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, QStringLiteral("セーブしました"));
    EXPECT_EQ(platform.messages[0].title, QStringLiteral("確認！"));
    EXPECT_EQ(platform.messages[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(platform.messages[0].icon, MessageIcon::None);
    // The sixth field holds 53 although no weight was typed; the window fills it in from the sex
    // and age, the same rule value named in the open test.
    const std::string line2 = "\"\x83\x6e\x83\x8b\x83\x82\x83\x69\",\"\",\"\x96\xc4\x82\x53\",\"\",\"\",\"53\","
                              "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    EXPECT_EQ(TempDir::read(dir.file("horses.csv")), emptyLine + line2 + emptyLines(78));
}

TEST_F(HorseFileWindowTest, CancelledDialogsDoNothing)
{
    // A nullopt answer stands for a cancelled dialog; the events list still shows that both
    // dialogs were opened, but neither leads to a message.
    platform.answerSave(std::nullopt);
    click("saveButton");
    platform.answerOpen(std::nullopt);
    click("openButton");
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(platform.events, QStringList({"save", "open"}));
}

TEST_F(HorseFileWindowTest, AFailedSaveNamesTheFileAndNeverConfirms)
{
    // The folder does not exist, so the write fails; the single message must name the path and the
    // reason, and no confirmation follows it.
    const QString target = path("missing-folder/horses.csv");
    platform.answerSave(target);
    click("saveButton");
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_TRUE(platform.messages[0].text.contains(shownPath(target)));
    EXPECT_TRUE(platform.messages[0].text.contains(QStringLiteral("フォルダが見つかりません。")));
    EXPECT_EQ(platform.messages[0].title, AppTitle);
}

TEST_F(HorseFileWindowTest, OpeningShowsTheRecordAtTheCursorAsStored)
{
    HorseTable table;
    table.record(5).fields = {"ハルモナ", "やまだ", "牝４", "480", "3.5", "60", "佐藤", "絶好",
                              "◎",       "○",     "▲",   "△",  "",    "備考"};
    ASSERT_TRUE(saveHorseTable(dir.file("horses.csv"), table));
    recordScrollBar()->setValue(5);
    // Entering the race card and ticking the box changes what the window holds, so the open below
    // first asks about unsaved changes, and the queued Yes answers that question.
    enterRaceCard();
    click(ui().check("allDashesCheck"));  // the record shown now has five marks that no file holds

    platform.answerOpen(path("horses.csv"));
    platform.answerMessage(MessageAnswer::Yes);  // 保存されていない変更があります…
    click("openButton");

    ASSERT_EQ(platform.openDialogs.size(), 1u);
    expectHorseDialog(platform.openDialogs[0], platform.programDir);
    EXPECT_TRUE(platform.openDialogs[0].defaultSuffix.isEmpty());
    // The single message is that question; a successful open shows no confirmation.
    EXPECT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(window->horseTable(), table);
    // Both numbers in the counter are padded to width two.
    EXPECT_EQ(ui().label("recordCounter")->text(), QStringLiteral(" 5/ 80"));
    EXPECT_EQ(ui().edit("horseNameEdit")->text(), QStringLiteral("ハルモナ"));
    EXPECT_EQ(ui().combo("burdenWeightCombo")->currentText(), QStringLiteral("60"));  // as stored, not the rule's 53
    EXPECT_EQ(ui().label("noteLabel")->text(), QStringLiteral("備考"));
    EXPECT_EQ(markLabel(0)->text(), QStringLiteral("◎"));
    EXPECT_TRUE(ui().check("allDashesCheck")->isChecked());  // loading leaves the tick alone
    EXPECT_TRUE(ui().button("confirmButton")->isEnabled());
    // Opening moves the table folder to the folder of the opened file, just as saving does.
    EXPECT_EQ(window->tableFolder(), QString::fromStdString(dir.path()));
}

TEST_F(HorseFileWindowTest, AnUnfitFileChangesNothingAndKeepsRunning)
{
    type(ui().edit("horseNameEdit"), QStringLiteral("ハルモナ"));
    const HorseTable before = window->horseTable();
    TempDir::write(dir.file("short.csv"), emptyLines(79));
    TempDir::write(dir.file("bad-bytes.csv"), emptyLines(79) + "\"\x82\"" + emptyLine.substr(2));
    TempDir::write(dir.file("empty.csv"), "");
    // The stray byte and the missing file get only the first line of the message; the others add a
    // reason on a second line.
    const std::pair<const char*, QString> cases[] = {
        {"short.csv", QStringLiteral("\nファイルの終わりが欠けています（80 行目以降がありません。80 行あるはずです）。")},
        {"bad-bytes.csv", {}},
        {"empty.csv", QStringLiteral("\nファイルが空です。")},
        {"missing.csv", {}},
    };
    for (const auto& [name, reason] : cases) {
        platform.messages.clear();
        platform.answerOpen(path(name));
        click("openButton");
        // Although the name was typed, only one message comes, so a refused file is turned away
        // before any question about unsaved changes.
        ASSERT_EQ(platform.messages.size(), 1u) << name;
        EXPECT_EQ(platform.messages[0].text, QStringLiteral("指定したファイルは不適合です。") + reason);
        EXPECT_EQ(platform.messages[0].title, QStringLiteral("★Karvona★ -　ハルモナ"));
        EXPECT_EQ(platform.messages[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(platform.messages[0].icon, MessageIcon::None);
        EXPECT_EQ(window->horseTable(), before);
        EXPECT_EQ(ui().edit("horseNameEdit")->text(), QStringLiteral("ハルモナ"));
    }
    // A refused file neither ends the program nor changes the table or the boxes.
    EXPECT_FALSE(platform.quitCalled);
}

TEST_F(HorseFileWindowTest, SaveAndReopenGiveTheSameTable)
{
    recordScrollBar()->setValue(80);
    // The comma and the quotes test CSV quoting on the way out and back; the spaces in the owner
    // name test that nothing is trimmed.
    type(ui().edit("horseNameEdit"), QStringLiteral("カンマ,と\"引用\""));
    type(ui().edit("ownerNameEdit"), QStringLiteral("  空白  "));
    choose(markList(3), QStringLiteral("△"));
    const HorseTable saved = window->horseTable();
    platform.answerSave(path("round.csv"));
    click("saveButton");
    click("clearButton");
    platform.answerOpen(path("round.csv"));
    // Clear leaves changes that are not saved, so reopening needs this Yes.
    platform.answerMessage(MessageAnswer::Yes);
    click("openButton");
    EXPECT_EQ(window->horseTable(), saved);
    EXPECT_EQ(ui().edit("ownerNameEdit")->text(), QStringLiteral("  空白  "));
}

// What a box shows is what the file gives back: typed "〜" becomes the "～" the file keeps, at once, so
// the record, the saved file and an exact-name search after reopening all agree with the box.
TEST_F(HorseFileWindowTest, WhatTheBoxShowsComesBackFromTheFile)
{
    type(ui().edit("horseNameEdit"), QStringLiteral("ハルカ〜"));
    EXPECT_EQ(ui().edit("horseNameEdit")->text(), QStringLiteral("ハルカ～"));
    EXPECT_EQ(field(1, HorseField::horseName), "ハルカ～");
    type(ui().edit("ownerNameEdit"), QStringLiteral("¥と𠀋"));
    // The yen sign comes back in its full-width form and the character outside Shift_JIS is
    // dropped, so the box already holds what the file will keep.
    EXPECT_EQ(ui().edit("ownerNameEdit")->text(), QStringLiteral("￥と"));

    platform.answerSave(path("horses.csv"));
    click("saveButton");
    type(ui().edit("horseNameEdit"), QStringLiteral("べつ"));
    platform.answerOpen(path("horses.csv"));
    platform.answerMessage(MessageAnswer::Yes);
    click("openButton");
    EXPECT_EQ(ui().edit("horseNameEdit")->text(), QStringLiteral("ハルカ～"));
    EXPECT_EQ(ui().edit("ownerNameEdit")->text(), QStringLiteral("￥と"));
}

// Picking something that is not a regular file, or a file with a character no box can show, is
// answered at once and changes nothing.
TEST_F(HorseFileWindowTest, FilesThatAreNotTablesChangeNothing)
{
    type(ui().edit("horseNameEdit"), QStringLiteral("残る馬"));
    // The length 5 is given so that the embedded NUL stays in the string; a plain char pointer
    // would end the literal at that byte.
    TempDir::write(dir.file("nul.csv"), std::string("\"A\0B\"", 5) + emptyLine.substr(2) + emptyLines(79));
    for (const std::string& name : {specialFile(dir, "pipe.csv"), dir.file("nul.csv")}) {
        platform.answerOpen(QString::fromStdString(name));
        click("openButton");
        // Messages are not cleared between the two files, so the last message is the one for this
        // file.
        EXPECT_EQ(platform.messages.back().text, QStringLiteral("指定したファイルは不適合です。")) << name;
        EXPECT_EQ(ui().edit("horseNameEdit")->text(), QStringLiteral("残る馬"));
        EXPECT_EQ(field(1, HorseField::horseName), "残る馬");
    }
}

// Opening a table over changes not yet saved asks first, and No leaves everything as it was; a table
// as it was saved or opened opens without a question.
TEST_F(HorseFileWindowTest, OpeningOverUnsavedChangesAsksFirst)
{
    HorseTable other;
    other.record(1)[HorseField::horseName] = "ベツノウマ";
    ASSERT_TRUE(saveHorseTable(dir.file("other.csv"), other));
    const QString folderBefore = window->tableFolder();

    type(ui().edit("horseNameEdit"), QStringLiteral("ハルモナ"));
    const HorseTable typed = window->horseTable();
    // Only the typed name differs from the table as it was opened at start.
    EXPECT_TRUE(window->hasUnsavedChanges());
    platform.answerOpen(path("other.csv"));
    platform.answerMessage(MessageAnswer::No);
    click("openButton");
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text,
              QStringLiteral("保存されていない変更があります。\nこのファイルを開くと、その変更は失われます。開きますか？"));
    // The question defaults to No, and answering No leaves the table, the box and the folder as
    // they were.
    EXPECT_EQ(platform.messages[0].buttons, MessageButtons::YesNoDefaultNo);
    EXPECT_EQ(platform.messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(window->horseTable(), typed);
    EXPECT_EQ(ui().edit("horseNameEdit")->text(), QStringLiteral("ハルモナ"));
    EXPECT_EQ(window->tableFolder(), folderBefore);

    platform.answerSave(path("mine.csv"));  // saved: nothing to ask about
    click("saveButton");
    EXPECT_FALSE(window->hasUnsavedChanges());
    platform.messages.clear();
    platform.answerOpen(path("other.csv"));
    click("openButton");
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(window->horseTable(), other);

    // A change undone is no change; an unfit file is refused before any question.
    type(ui().edit("horseNameEdit"), QStringLiteral("イチジ"));
    // Typing the opened value back clears the flag, so unsaved changes are judged by comparing
    // with the table as last saved or opened, not by counting edits.
    type(ui().edit("horseNameEdit"), QStringLiteral("ベツノウマ"));
    EXPECT_FALSE(window->hasUnsavedChanges());
    type(ui().edit("ownerNameEdit"), QStringLiteral("やまだ"));
    TempDir::write(dir.file("short.csv"), emptyLines(3));
    platform.answerOpen(path("short.csv"));
    click("openButton");
    EXPECT_EQ(lastMessage(), QStringLiteral("指定したファイルは不適合です。\nファイルの終わりが欠けています（4 行目以降がありません。80 行あるはずです）。"));
    // The owner change is still unsaved, so this open asks first, and Yes lets it go ahead.
    platform.answerOpen(path("other.csv"));
    platform.answerMessage(MessageAnswer::Yes);
    click("openButton");
    EXPECT_EQ(window->horseTable(), other);
}

// A file that is not a table in its shape, is cut short anywhere (the first line cut or missing is named),
// or is UTF-8 that no box holds says what is wrong and where, under the usual first line.
TEST_F(HorseFileWindowTest, UnfitFilesSayWhatIsWrong)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"wide.csv", emptyLines(2) + repeat("\"\",", 14) + "\"\"\r\n" + emptyLines(77),
         "3 行目の項目が 14 個を超えています（14 個のはずです）。"},
        {"narrow.csv", emptyLines(2) + "\"a\",\"b\"\r\n" + emptyLines(77), "3 行目の項目が 2 個しかありません（14 個のはずです）。"},
        {"cut.csv", emptyLines(79) + repeat("\"\",", 13) + "\"cut", "ファイルの終わりが欠けています（80 行目が途中で切れています）。"},
        {"cut-in-41.csv", emptyLines(40) + "\"\",\"ab", "ファイルの終わりが欠けています（41 行目が途中で切れています）。"},
        {"cut-after-a-comma.csv", emptyLines(40) + "\"\",", "ファイルの終わりが欠けています（41 行目が途中で切れています）。"},
        {"cut-after-40.csv", emptyLines(40), "ファイルの終わりが欠けています（41 行目以降がありません。80 行あるはずです）。"},
        {"emoji.csv", emptyLines(2) + "\"\",\"馬主に絵文字😀\"" + repeat(",\"\"", 12) + "\r\n" + emptyLines(77),
         "UTF-8 のファイルで、レコード 3 の「馬主」に Shift_JIS で扱えない文字「😀」があります。"},
    };
    for (const auto& c : cases) {
        TempDir::write(dir.file(c.name), c.bytes);
        platform.answerOpen(path(c.name));
        click("openButton");
        EXPECT_EQ(lastMessage(), QStringLiteral("指定したファイルは不適合です。\n") + QString::fromUtf8(c.reason)) << c.name;
        // Every case is refused, so the table stays the default empty table that the window
        // started with.
        EXPECT_EQ(window->horseTable(), HorseTable{});
    }
}

// A table whose Shift_JIS is UTF-8 text as well is not guessed at: the user is shown where the two
// readings differ and how, and chooses; Shift_JIS, the default, gives back the table as it was saved.
TEST_F(HorseFileWindowTest, AFileThatReadsTwoWaysIsReadAsTheUserSays)
{
    type(ui().edit("horseNameEdit"), QStringLiteral("谺掀"));  // 欝v, as UTF-8
    const HorseTable saved = window->horseTable();
    platform.answerSave(path("two.csv"));
    click("saveButton");
    // Each open asks exactly one question about the two readings; after the loop, the last answer
    // No has loaded the UTF-8 reading.
    for (const MessageAnswer answer : {MessageAnswer::Yes, MessageAnswer::No}) {
        platform.messages.clear();
        platform.answerOpen(path("two.csv"));
        platform.answerMessage(answer);
        click("openButton");
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].text,
                  QStringLiteral("このファイルは Shift_JIS としても UTF-8 としても読めますが、読み方で文字が変わります。\n"
                                 "レコード 1 の「馬名」:\n　Shift_JIS なら「谺掀」\n　UTF-8 なら「欝v」\n\n"
                                 "Shift_JIS として読みますか？\n"
                                 "（「いいえ」なら UTF-8 として読みます。このプログラムが保存したファイルは Shift_JIS です。）"));
        EXPECT_EQ(platform.messages[0].title, AppTitle);
        // Yes is the default button, so pressing Enter reads the file as Shift_JIS.
        EXPECT_EQ(platform.messages[0].buttons, MessageButtons::YesNoDefaultYes);
    }
    EXPECT_EQ(ui().edit("horseNameEdit")->text(), QStringLiteral("欝v"));
    platform.answerOpen(path("two.csv"));
    platform.answerMessage(MessageAnswer::Yes);
    click("openButton");
    // Reading as Shift_JIS gives back exactly the table that was saved.
    EXPECT_EQ(window->horseTable(), saved);
    EXPECT_EQ(ui().edit("horseNameEdit")->text(), QStringLiteral("谺掀"));
}

// A file with other names (hard links) is replaced only after a question; No writes nothing.
TEST_F(HorseFileWindowTest, ASaveOverAHardLinkedFileAsksFirst)
{
    TempDir::write(dir.file("a.csv"), "old");
    // b.csv becomes a second name for the same file, so a.csv has one other name, the count the
    // question reports.
    std::filesystem::create_hard_link(fsPath(dir.file("a.csv")), fsPath(dir.file("b.csv")));
    platform.answerSave(path("a.csv"));
    platform.answerMessage(MessageAnswer::No);
    click("saveButton");
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text,
              QStringLiteral("「%1」には、ほかにも名前（ハードリンク）が 1 個あります。\n保存すると、この名前のファイルだけが新しい内容になり、"
                             "ほかの名前は元の内容のままになります。保存しますか？")
                  .arg(shownPath(path("a.csv"))));
    EXPECT_EQ(platform.messages[0].buttons, MessageButtons::YesNoDefaultNo);
    // Answering No writes nothing; the file still holds its old bytes.
    EXPECT_EQ(TempDir::read(dir.file("a.csv")), "old");

    platform.answerSave(path("a.csv"));
    platform.answerMessage(MessageAnswer::Yes);
    click("saveButton");
    EXPECT_EQ(lastMessage(), QStringLiteral("セーブしました"));
    EXPECT_EQ(TempDir::read(dir.file("a.csv")), emptyLines(80));
    // b.csv keeps the old bytes while a.csv holds a fresh table of 80 empty lines, so the save
    // puts a new file under the chosen name instead of writing into the existing one.
    EXPECT_EQ(TempDir::read(dir.file("b.csv")), "old");
}

#ifndef _WIN32  // extended attributes are POSIX's
// What of the old file the new one could not keep is said beside the confirmation.
TEST_F(HorseFileWindowTest, ASaveSaysWhatItCouldNotKeep)
{
    // Setting any extended attribute fails with EPERM, so the window cannot copy the old file's
    // attributes onto the new one.
    class NoAttributes : public FileOps {
        int fsetxattr(int, const char*, const void*, size_t, int) override { return errno = EPERM, -1; }
    } ops;
    FakePlatform quiet;
    // A window of its own is built so that these file operations can be passed in, with a separate
    // platform that records only this save.
    MainWindow own(quiet, ops);
    own.showAtStart();
    TempDir::write(dir.file("t.csv"), "old");
    // The attribute on the old file is what the save tries and fails to carry over.
    ASSERT_EQ(::setxattr(dir.file("t.csv").c_str(), "user.harmona.note", "x", 1, 0), 0);
    quiet.answerSave(path("t.csv"));
    ControlsOf(own).button("saveButton")->click();
    ASSERT_EQ(quiet.messages.size(), 1u);
    // The save still succeeds; the note about the lost attributes is added below the usual
    // confirmation, in the same message.
    EXPECT_EQ(quiet.messages[0].text, QStringLiteral("セーブしました\nただし、元のファイルの拡張属性は引き継げませんでした。"));
}
#endif
