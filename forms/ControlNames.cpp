/*
 * Holds the one table that gives each window's controls their objectName and, where set, the name
 * or description a screen reader uses, and applies it to live widgets. A window calls nameControls
 * with its class name and a ROLE for each member that holds controls. nameControls names the
 * window itself from its "window" row, then walks each member's controls, turning an array
 * member's position into the row index and giving a single control index -1. Each control goes
 * through applyName, which finds its row with findControlName, a linear search on window, role and
 * index. A control with no row ends the program through qFatal, so the table and the members'
 * names must change together.
 */
#include "forms/ControlNames.h"

#include "forms/widgets/NotifyingLabel.h"

#include <QWidget>

namespace harmona {
namespace {

// Each window's controls in the order they stack. A control array has a row for each of its controls.
// "window" is the window itself. Controls the first design did not have are found by their role.
// clang-format off
constexpr ControlName table[] = {
    // window             role                      index objectName accessible name
    {"MainWindow",        "window",                  -1, "frmUj",    ""},
    {"MainWindow",        "face",                    -1, "face",     ""},
    {"MainWindow",        "mainMenu",                -1, "mainMenu", ""},
    {"MainWindow",        "fileMenu",                -1, "fileMenu", ""},
    {"MainWindow",        "openAction",              -1, "openAction", ""},
    {"MainWindow",        "saveAction",              -1, "saveAction", ""},
    {"MainWindow",        "blogAccountsAction",      -1, "blogAccountsAction", ""},
    {"MainWindow",        "openFolderAction",        -1, "openFolderAction", ""},
    {"MainWindow",        "quitAction",              -1, "quitAction", ""},
    {"MainWindow",        "tableMenu",               -1, "tableMenu", ""},
    {"MainWindow",        "previewAction",           -1, "previewAction", ""},
    {"MainWindow",        "copyAction",              -1, "copyAction", ""},
    {"MainWindow",        "pictureAction",           -1, "pictureAction", ""},
    {"MainWindow",        "pageAction",              -1, "pageAction", ""},
    {"MainWindow",        "browserAction",           -1, "browserAction", ""},
    {"MainWindow",        "blogPostAction",          -1, "blogPostAction", ""},
    {"MainWindow",        "historyMenu",             -1, "historyMenu", ""},
    {"MainWindow",        "scoreboardAction",        -1, "scoreboardAction", ""},
    {"MainWindow",        "importAction",            -1, "importAction", ""},
    {"MainWindow",        "payoutsAction",           -1, "payoutsAction", ""},
    {"MainWindow",        "payoutImportAction",      -1, "payoutImportAction", ""},
    {"MainWindow",        "helpMenu",                -1, "helpMenu", ""},
    {"MainWindow",        "guideAction",             -1, "guideAction", ""},
    {"MainWindow",        "aboutAction",             -1, "aboutAction", ""},
    {"MainWindow",        "topFrame",                -1, "Frame4",   ""},
    {"MainWindow",        "runnerCountBox",          -1, "Picture1", ""},
    {"MainWindow",        "sixteenRunnersButton",    -1, "Command5", "16頭立て (ps)"},
    {"MainWindow",        "twelveRunnersButton",     -1, "Command6", "12頭立て (98)"},
    {"MainWindow",        "eighteenRunnersButton",   -1, "Command12","18頭立て (SS)"},
    {"MainWindow",        "tableNameBanner",         -1, "Label16",  "表名"},
    {"MainWindow",        "editorFrame",             -1, "Frame2",   ""},
    {"MainWindow",        "fieldCaptions",            0, "Label6_0", ""},
    {"MainWindow",        "fieldCaptions",            1, "Label6_1", ""},
    {"MainWindow",        "fieldCaptions",            2, "Label6_2", ""},
    {"MainWindow",        "fieldCaptions",            3, "Label6_3", ""},
    {"MainWindow",        "fieldCaptions",            4, "Label6_4", ""},
    {"MainWindow",        "fieldCaptions",            5, "Label6_5", ""},
    {"MainWindow",        "fieldCaptions",            6, "Label6_6", ""},
    {"MainWindow",        "fieldCaptions",            7, "Label6_7", ""},
    {"MainWindow",        "fieldCaptions",            8, "Label6_8", ""},
    {"MainWindow",        "horseNameEdit",           -1, "Text16",   "馬名"},
    {"MainWindow",        "recordCounter",           -1, "Label7",   "レコード番号"},
    {"MainWindow",        "ownerNameEdit",           -1, "Text17",   "馬主"},
    {"MainWindow",        "noteLabel",               -1, "Label15",  "備考"},
    {"MainWindow",        "sexAgeEdit",              -1, "Text18",   "性齢"},
    {"MainWindow",        "burdenWeightCombo",       -1, "Combo3",   "斤量"},
    {"MainWindow",        "recordScrollBar",         -1, "VScroll2", "レコード移動"},
    {"MainWindow",        "horseWeightEdit",         -1, "Text19",   "馬重"},
    {"MainWindow",        "jockeyCombo",             -1, "Combo1",   "騎手"},
    {"MainWindow",        "winOddsEdit",             -1, "Text20",   "単勝"},
    {"MainWindow",        "conditionCombo",          -1, "Combo2",   "調子"},
    {"MainWindow",        "marginCombo",             -1, "Combo4",   "着差"},
    {"MainWindow",        "marginCaption",           -1, "Label1",   ""},
    {"MainWindow",        "clearButton",             -1, "Command7", ""},
    {"MainWindow",        "markLists",                0, "List2",    "印1"},
    {"MainWindow",        "markLists",                1, "List3",    "印2"},
    {"MainWindow",        "markLists",                2, "List4",    "印3"},
    {"MainWindow",        "markLists",                3, "List5",    "印4"},
    {"MainWindow",        "markLists",                4, "List6",    "印5"},
    {"MainWindow",        "pointsEdit",              -1, "Text3",    "ポイント"},
    {"MainWindow",        "pointsCaption",           -1, "Label21",  ""},
    {"MainWindow",        "timeEdit",                -1, "Text1",    "タイム"},
    {"MainWindow",        "timeCaption",             -1, "Label20",  ""},
    {"MainWindow",        "searchButton",            -1, "Command10",""},
    {"MainWindow",        "finalThreeFEdit",         -1, "Text2",    "３Ｆ"},
    {"MainWindow",        "finalThreeFCaption",      -1, "Label3",   ""},
    {"MainWindow",        "openButton",              -1, "Command4", ""},
    {"MainWindow",        "markLabels",               0, "Label9",   "印1"},
    {"MainWindow",        "markLabels",               1, "Label10",  "印2"},
    {"MainWindow",        "markLabels",               2, "Label11",  "印3"},
    {"MainWindow",        "markLabels",               3, "Label13",  "印4"},
    {"MainWindow",        "markLabels",               4, "Label14",  "印5"},
    {"MainWindow",        "saveButton",              -1, "Command1", ""},
    {"MainWindow",        "allDashesCheck",          -1, "Check1",   ""},
    {"MainWindow",        "registerButton",          -1, "Command8", ""},
    {"MainWindow",        "confirmButton",           -1, "Command15",""},
    {"MainWindow",        "slotNumberLabels",         0, "Label8_0", ""},
    {"MainWindow",        "slotNumberLabels",         1, "Label8_1", ""},
    {"MainWindow",        "slotNumberLabels",         2, "Label8_2", ""},
    {"MainWindow",        "slotNumberLabels",         3, "Label8_3", ""},
    {"MainWindow",        "slotNumberLabels",         4, "Label8_4", ""},
    {"MainWindow",        "slotNumberLabels",         5, "Label8_5", ""},
    {"MainWindow",        "slotNumberLabels",         6, "Label8_6", ""},
    {"MainWindow",        "slotNumberLabels",         7, "Label8_7", ""},
    {"MainWindow",        "slotNumberLabels",         8, "Label8_8", ""},
    {"MainWindow",        "slotNumberLabels",         9, "Label8_9", ""},
    {"MainWindow",        "slotNumberLabels",        10, "Label8_10",""},
    {"MainWindow",        "slotNumberLabels",        11, "Label8_11",""},
    {"MainWindow",        "slotNumberLabels",        12, "Label8_12",""},
    {"MainWindow",        "slotNumberLabels",        13, "Label8_13",""},
    {"MainWindow",        "slotNumberLabels",        14, "Label8_14",""},
    {"MainWindow",        "slotNumberLabels",        15, "Label8_15",""},
    {"MainWindow",        "slotNumberLabels",        16, "Label8_16",""},
    {"MainWindow",        "slotNumberLabels",        17, "Label8_17",""},
    {"MainWindow",        "slotNameEdits",            0, "Text22_0", "出走馬 1"},
    {"MainWindow",        "slotNameEdits",            1, "Text22_1", "出走馬 2"},
    {"MainWindow",        "slotNameEdits",            2, "Text22_2", "出走馬 3"},
    {"MainWindow",        "slotNameEdits",            3, "Text22_3", "出走馬 4"},
    {"MainWindow",        "slotNameEdits",            4, "Text22_4", "出走馬 5"},
    {"MainWindow",        "slotNameEdits",            5, "Text22_5", "出走馬 6"},
    {"MainWindow",        "slotNameEdits",            6, "Text22_6", "出走馬 7"},
    {"MainWindow",        "slotNameEdits",            7, "Text22_7", "出走馬 8"},
    {"MainWindow",        "slotNameEdits",            8, "Text22_8", "出走馬 9"},
    {"MainWindow",        "slotNameEdits",            9, "Text22_9", "出走馬 10"},
    {"MainWindow",        "slotNameEdits",           10, "Text22_10","出走馬 11"},
    {"MainWindow",        "slotNameEdits",           11, "Text22_11","出走馬 12"},
    {"MainWindow",        "slotNameEdits",           12, "Text22_12","出走馬 13"},
    {"MainWindow",        "slotNameEdits",           13, "Text22_13","出走馬 14"},
    {"MainWindow",        "slotNameEdits",           14, "Text22_14","出走馬 15"},
    {"MainWindow",        "slotNameEdits",           15, "Text22_15","出走馬 16"},
    {"MainWindow",        "slotNameEdits",           16, "Text22_16","出走馬 17"},
    {"MainWindow",        "slotNameEdits",           17, "Text22_17","出走馬 18"},
    {"MainWindow",        "tableButtonsFrame",       -1, "Frame3",   ""},
    {"MainWindow",        "raceCardButtonBox",       -1, "Picture5", ""},
    {"MainWindow",        "raceCardButton",          -1, "Command3", ""},
    {"MainWindow",        "resultsButtonBox",        -1, "Picture10",""},
    {"MainWindow",        "resultsButton",           -1, "Command13",""},
    {"MainWindow",        "listMakingButtonBox",     -1, "Picture9", ""},
    {"MainWindow",        "listMakingButton",        -1, "Command14",""},
    {"MainWindow",        "resetButtonBox",          -1, "Picture8", ""},
    {"MainWindow",        "resetButton",             -1, "Command11",""},
    {"MainWindow",        "outputFrame",             -1, "Frame1",   ""},
    {"MainWindow",        "writeTableButtonBox",     -1, "Picture3", ""},
    {"MainWindow",        "writeTableButton",        -1, "Command9", ""},
    {"MainWindow",        "exitButtonBox",           -1, "Picture2", ""},
    {"MainWindow",        "exitButton",              -1, "Command2", ""},
    {"RunnerListWindow",  "window",                  -1, "frmDr",    ""},
    {"RunnerListWindow",  "runnerFrame",             -1, "Frame1",   ""},
    {"RunnerListWindow",  "horseNameCaption",        -1, "Label3",   ""},
    {"RunnerListWindow",  "horseNameEdit",           -1, "Text4",    "馬名"},
    {"RunnerListWindow",  "ownerNameCaption",        -1, "Label4",   ""},
    {"RunnerListWindow",  "ownerNameEdit",           -1, "Text1",    "馬主"},
    {"RunnerListWindow",  "sexAgeCaption",           -1, "Label5",   ""},
    {"RunnerListWindow",  "sexAgeEdit",              -1, "Text12",   "性齢"},
    {"RunnerListWindow",  "horseWeightEdit",         -1, "Text7",    "馬体重"},
    {"RunnerListWindow",  "runnerCounter",           -1, "Label12",  "レコード番号"},
    {"RunnerListWindow",  "runnerScrollBar",         -1, "VScroll1", "出走馬移動"},
    {"RunnerListWindow",  "addButton",               -1, "Command3", ""},
    {"RunnerListWindow",  "openButton",              -1, "Command19",""},
    {"RunnerListWindow",  "searchButton",            -1, "Command16",""},
    {"RunnerListWindow",  "closeButton",             -1, "Command1", ""},
    {"HorseSearchDialog", "window",                  -1, "frmShh",   ""},
    {"HorseSearchDialog", "nameCaption",             -1, "Label1",   ""},
    {"HorseSearchDialog", "nameCombo",               -1, "Combo1",   "検索馬名"},
    {"HorseSearchDialog", "cancelButton",            -1, "Command2", ""},
    {"HorseSearchDialog", "searchButton",            -1, "Command1", ""},
    {"RunnerSearchDialog","window",                  -1, "frmSh",    ""},
    {"RunnerSearchDialog","nameCaption",             -1, "Label1",   ""},
    {"RunnerSearchDialog","nameCombo",               -1, "Combo1",   "検索する馬名"},
    {"RunnerSearchDialog","cancelButton",            -1, "Command2", ""},
    {"RunnerSearchDialog","searchButton",            -1, "Command1", ""},
    {"PreviewWindow",     "window",                  -1, "previewWindow", ""},
    {"PreviewWindow",     "page",                    -1, "page",     ""},
    {"PreviewWindow",     "tableView",               -1, "tableView", "表のプレビュー"},
    {"PreviewWindow",     "fileState",               -1, "fileState", ""},
    {"ScoreboardWindow",  "window",                  -1, "scoreboardWindow", ""},
    {"ScoreboardWindow",  "page",                    -1, "page",     ""},
    {"ScoreboardWindow",  "periodCaption",           -1, "periodCaption", ""},
    {"ScoreboardWindow",  "periodCombo",             -1, "periodCombo", "期間"},
    {"ScoreboardWindow",  "fromDateEdit",            -1, "fromDateEdit", "期間の初日"},
    {"ScoreboardWindow",  "fromToLabel",             -1, "fromToLabel", ""},
    {"ScoreboardWindow",  "toDateEdit",              -1, "toDateEdit", "期間の最終日"},
    {"ScoreboardWindow",  "raceNameCaption",         -1, "raceNameCaption", ""},
    {"ScoreboardWindow",  "raceNameFilterEdit",      -1, "raceNameFilterEdit", "レース名に含む文字"},
    {"ScoreboardWindow",  "predictorNameCaptions",    0, "predictorNameCaption1", ""},
    {"ScoreboardWindow",  "predictorNameCaptions",    1, "predictorNameCaption2", ""},
    {"ScoreboardWindow",  "predictorNameCaptions",    2, "predictorNameCaption3", ""},
    {"ScoreboardWindow",  "predictorNameCaptions",    3, "predictorNameCaption4", ""},
    {"ScoreboardWindow",  "predictorNameCaptions",    4, "predictorNameCaption5", ""},
    {"ScoreboardWindow",  "predictorNameEdits",       0, "predictorNameEdit1", "予想1の名前"},
    {"ScoreboardWindow",  "predictorNameEdits",       1, "predictorNameEdit2", "予想2の名前"},
    {"ScoreboardWindow",  "predictorNameEdits",       2, "predictorNameEdit3", "予想3の名前"},
    {"ScoreboardWindow",  "predictorNameEdits",       3, "predictorNameEdit4", "予想4の名前"},
    {"ScoreboardWindow",  "predictorNameEdits",       4, "predictorNameEdit5", "予想5の名前"},
    {"ScoreboardWindow",  "sortCaption",             -1, "sortCaption", ""},
    {"ScoreboardWindow",  "sortCombo",               -1, "sortCombo", "並べ替え"},
    {"ScoreboardWindow",  "raceCountLabel",          -1, "raceCountLabel", "集計したレースの数"},
    {"ScoreboardWindow",  "figureTabs",              -1, "figureTabs", "表示する成績"},
    {"ScoreboardWindow",  "figurePages",             -1, "figurePages", ""},
    {"ScoreboardWindow",  "scoreboardView",          -1, "scoreboardView", "予想成績"},
    {"ScoreboardWindow",  "ticketsView",             -1, "ticketsView", "馬券の成績"},
    {"ScoreboardWindow",  "returnChart",             -1, "returnChart", "回収率の推移"},
    {"ScoreboardWindow",  "returnBasisLabel",        -1, "returnBasisLabel", "回収率を計算したレース"},
    {"ScoreboardWindow",  "copyButton",              -1, "copyButton", ""},
    {"ScoreboardWindow",  "pictureButton",           -1, "pictureButton", ""},
    {"ScoreboardWindow",  "pageButton",              -1, "pageButton", ""},
    {"ScoreboardWindow",  "blogButton",              -1, "blogButton", ""},
    {"ScoreboardWindow",  "raceListCaption",         -1, "raceListCaption", ""},
    {"ScoreboardWindow",  "raceListView",            -1, "raceListView", "記録したレース"},
    {"ScoreboardWindow",  "payoutsButton",           -1, "payoutsButton", ""},
    {"ScoreboardWindow",  "removeRaceButton",        -1, "removeRaceButton", ""},
    {"PayoutsWindow",     "window",                  -1, "payoutsWindow", ""},
    {"PayoutsWindow",     "page",                    -1, "page",     ""},
    {"PayoutsWindow",     "raceCaption",             -1, "raceCaption", ""},
    {"PayoutsWindow",     "raceCombo",               -1, "raceCombo", "レース"},
    {"PayoutsWindow",     "runnersCaption",          -1, "runnersCaption", ""},
    {"PayoutsWindow",     "runnersView",             -1, "runnersView", "出走馬"},
    {"PayoutsWindow",     "payoutsCaption",          -1, "payoutsCaption", ""},
    {"PayoutsWindow",     "payoutsView",             -1, "payoutsView", "払戻金"},
    {"PayoutsWindow",     "kindCaption",             -1, "kindCaption", ""},
    {"PayoutsWindow",     "kindCombo",               -1, "kindCombo", "追加する券種"},
    {"PayoutsWindow",     "numbersCaption",          -1, "numbersCaption", ""},
    {"PayoutsWindow",     "numbersEdit",             -1, "numbersEdit", "追加する組番"},
    {"PayoutsWindow",     "addButton",               -1, "addButton", ""},
    {"PayoutsWindow",     "removeButton",            -1, "removeButton", ""},
    {"PayoutsWindow",     "stateLabel",              -1, "stateLabel", "払戻金の状態"},
    {"PayoutsWindow",     "saveButton",              -1, "saveButton", ""},
    {"PayoutsWindow",     "closeButton",             -1, "closeButton", ""},
    {"BlogPostDialog",    "window",                  -1, "blogPostDialog", ""},
    {"BlogPostDialog",    "accountCaption",          -1, "accountCaption", ""},
    {"BlogPostDialog",    "accountCombo",            -1, "accountCombo", "アカウント"},
    {"BlogPostDialog",    "accountsButton",          -1, "accountsButton", ""},
    {"BlogPostDialog",    "titleCaption",            -1, "titleCaption", ""},
    {"BlogPostDialog",    "titleEdit",               -1, "titleEdit", "タイトル"},
    {"BlogPostDialog",    "textBeforeCaption",       -1, "textBeforeCaption", ""},
    {"BlogPostDialog",    "textBeforeEdit",          -1, "textBeforeEdit", "表の前の文章"},
    {"BlogPostDialog",    "textAfterCaption",        -1, "textAfterCaption", ""},
    {"BlogPostDialog",    "textAfterEdit",           -1, "textAfterEdit", "表の後の文章"},
    {"BlogPostDialog",    "categoriesCaption",       -1, "categoriesCaption", ""},
    {"BlogPostDialog",    "categoriesEdit",          -1, "categoriesEdit", "カテゴリー"},
    {"BlogPostDialog",    "tagsCaption",             -1, "tagsCaption", ""},
    {"BlogPostDialog",    "tagsEdit",                -1, "tagsEdit", "タグ"},
    {"BlogPostDialog",    "statusCaption",           -1, "statusCaption", ""},
    {"BlogPostDialog",    "draftButton",             -1, "draftButton", ""},
    {"BlogPostDialog",    "publishButton",           -1, "publishButton", ""},
    {"BlogPostDialog",    "secretCaption",           -1, "secretCaption", ""},
    {"BlogPostDialog",    "secretEdit",              -1, "secretEdit", "パスワード"},
    {"BlogPostDialog",    "secretNote",              -1, "secretNote", ""},
    {"BlogPostDialog",    "stateLabel",              -1, "stateLabel", "投稿の状態"},
    {"BlogPostDialog",    "addressEdit",             -1, "addressEdit", "記事のアドレス"},
    {"BlogPostDialog",    "openButton",              -1, "openButton", ""},
    {"BlogPostDialog",    "postButton",              -1, "postButton", ""},
    {"BlogPostDialog",    "cancelButton",            -1, "cancelButton", ""},
    {"BlogAccountsDialog","window",                  -1, "blogAccountsDialog", ""},
    {"BlogAccountsDialog","accountList",             -1, "accountList", "アカウントの一覧"},
    {"BlogAccountsDialog","newButton",               -1, "newButton", ""},
    {"BlogAccountsDialog","removeButton",            -1, "removeButton", ""},
    {"BlogAccountsDialog","kindCaption",             -1, "kindCaption", ""},
    {"BlogAccountsDialog","kindCombo",               -1, "kindCombo", "ブログの種類"},
    {"BlogAccountsDialog","nameCaption",             -1, "nameCaption", ""},
    {"BlogAccountsDialog","nameEdit",                -1, "nameEdit", "名前"},
    {"BlogAccountsDialog","addressCaption",          -1, "addressCaption", ""},
    {"BlogAccountsDialog","addressEdit",             -1, "addressEdit", "アドレス"},
    {"BlogAccountsDialog","userCaption",             -1, "userCaption", ""},
    {"BlogAccountsDialog","userEdit",                -1, "userEdit", "ユーザー"},
    {"BlogAccountsDialog","blogIdCaption",           -1, "blogIdCaption", ""},
    {"BlogAccountsDialog","blogIdEdit",              -1, "blogIdEdit", "ブログ ID"},
    {"BlogAccountsDialog","authCaption",             -1, "authCaption", ""},
    {"BlogAccountsDialog","authCombo",               -1, "authCombo", "認証"},
    {"BlogAccountsDialog","secretCaption",           -1, "secretCaption", ""},
    {"BlogAccountsDialog","secretEdit",              -1, "secretEdit", "パスワード"},
    {"BlogAccountsDialog","whereLabel",              -1, "whereLabel", ""},
    {"BlogAccountsDialog","stateLabel",              -1, "stateLabel", "保存の状態"},
    {"BlogAccountsDialog","saveButton",              -1, "saveButton", ""},
    {"BlogAccountsDialog","closeButton",             -1, "closeButton", ""},
    {"GuideWindow",       "window",                  -1, "guideWindow", ""},
    {"GuideWindow",       "guideView",               -1, "guideView", "使い方"},
};
// clang-format on

}  // namespace

// Returns a read-only span over the static array without copying it. The rows and the string_views
// in them point into static storage, so they stay valid for the whole run and may be kept by the
// caller.
std::span<const ControlName> controlNames()
{
    // Rows come back in table order. Each window's first row is its own "window" row, followed by
    // its controls in the order they stack, with array members listed by index from 0.
    return table;
}

// All three keys must match exactly: window and role are compared as whole strings with
// std::string_view equality, so case and spelling must match the table. A single control uses -1,
// which is the header's default; an array element needs its position. Example: ("MainWindow",
// "markLists", 2) finds the row whose objectName is List4. ("MainWindow", "markLists") with the
// default -1 finds nothing, because every markLists row has an index from 0 to 4.
const ControlName* findControlName(std::string_view window, std::string_view role, int index)
{
    // The scan is linear in the table's size and starts from the top on every call, so naming a
    // window costs one scan for each control it names.
    for (const ControlName& row : table) {
        // If two rows ever shared window, role and index, the earlier one would always win,
        // because the loop returns at the first match and never looks further.
        if (row.window == window && row.role == role && row.index == index)
            return &row;
    }
    // nullptr means the table has no row for this window, role and index. applyName does not go on
    // from here: it stops the program.
    return nullptr;
}

namespace {

// Turns a table string into a QString. The length is passed explicitly because a string_view need
// not end in a null byte. The bytes are read as UTF-8, so the table's literals, the Japanese
// accessible names among them, must hold UTF-8 bytes to come out right.
QString text(std::string_view s)
{
    // The size_t to qsizetype cast cannot lose anything for strings as short as the table's.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Names one control from its row. The objectName is set for every object, widget or not, so a
// menu's QAction gets one too. An accessible name or description is set only on a widget, and only
// when the row's accessibleName is not empty. The window class and role are passed on to
// findControlName unchanged.
void applyName(QObject* control, std::string_view windowClass, std::string_view role, int index)
{
    // The lookup uses the window class the caller passes, not the object's run-time class. A
    // subclass that passes its base's name therefore gets the base's rows, and a wrong name finds
    // nothing and stops the program.
    const ControlName* row = findControlName(windowClass, role, index);
    // Stops at once rather than skipping, so a member renamed in code but not in the table shows
    // up on the first run that builds the window. %.*s prints each string_view by its length,
    // since neither needs to end in a null byte. Example: a missing fifth-index mark list is
    // reported as "MainWindow::markLists[5]".
    if (!row)
        qFatal("no objectName for %.*s::%.*s[%d] in the table of control names", static_cast<int>(windowClass.size()),
               windowClass.data(), static_cast<int>(role.size()), role.data(), index);
    // Every control the table knows gets its objectName here, even one whose accessibleName is
    // empty. setObjectName replaces any name the control had before.
    control->setObjectName(text(row->objectName));
    // qobject_cast gives nullptr for an object that is not a widget, such as a menu action. Such
    // an object keeps only the objectName set above, because this function sets accessible names
    // through QWidget alone.
    auto* widget = qobject_cast<QWidget*>(control);
    // An empty accessibleName marks a control whose own text already says what it is. In that case
    // nothing is set, and whatever name the widget gives itself stays.
    if (row->accessibleName.empty() || !widget)
        return;
    // A label that shows a value is read by its value; what it is goes into the description.
    if (auto* label = qobject_cast<NotifyingLabel*>(widget))
        label->setAccessibleDescription(text(row->accessibleName));
    else
        widget->setAccessibleName(text(row->accessibleName));
}

}  // namespace

// Each pointer in controls must point to a live object: applyName calls through every one of them
// and does not check for null. So nameControls must run after the window has built every member it
// lists. The window's own row is named first, then the members in the order given. Example:
// ROLE(slotNameEdits) over 18 edits names them Text22_0 to Text22_17, and their accessible names
// run from 出走馬 1 to 出走馬 18.
void nameControls(QWidget* window, std::string_view windowClass, std::initializer_list<ControlRole> controls)
{
    // The window is named by its class's "window" row, with index -1. A window class that lacks
    // this row stops the program here, before any of its controls is named. For MainWindow the
    // objectName is frmUj.
    applyName(window, windowClass, "window", -1);
    // Members may be listed in any order, because each control is looked up by its own key. The
    // order only decides which missing row is reported, since the first one found stops the
    // program.
    for (const ControlRole& member : controls) {
        // For an array, the loop position becomes the table index, so the array's order must match
        // the table's indexes. A single control always gets -1. An empty array names nothing and
        // is not an error.
        for (qsizetype i = 0; i < member.controls.size(); ++i)
            applyName(member.controls[i], windowClass, member.role, member.isArray ? static_cast<int>(i) : -1);
    }
}

}  // namespace harmona
