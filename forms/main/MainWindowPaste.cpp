// From a race site's page into the tables without typing: 表 → 出馬表を貼り付け… (Ctrl+Shift+V) and 結果を貼り付け…
// read the clipboard's table and show it in the paste window before anything changes; 印をまとめて入力… takes
// the predictors' marks as text, and 印を文字でコピー gives them back as text.
#include "core/paste/PastedTable.h"
#include "forms/CoreText.h"
#include "forms/Messages.h"
#include "forms/Texts.h"
#include "forms/history/RaceHistory.h"
#include "forms/main/MainWindow.h"
#include "forms/paste/MarksDialog.h"
#include "forms/paste/PasteWindow.h"

#include <QDir>
#include <QFileInfo>

namespace harmona {

// Refuses a clipboard whose HTML or text part is over MostPastedBytes, then has
// readClipboardTables convert both parts, and keeps each table for which headingRowOf finds a
// heading row. The results flag only chooses which no-horse-name-column message is shown when no
// table is kept. Every failure shows a stop message and gives nullopt, so callers just return.
std::optional<std::vector<PastedTable>> MainWindow::clipboardTables(bool results)
{
    const Platform::ClipboardContent content = m_platform.clipboard();
    // A copy far past any page's table is refused before it is converted at all.
    if (content.html.size() > qsizetype(MostPastedBytes) || content.text.size() > qsizetype(MostPastedBytes)) {
        m_platform.stop(this, clipboardProblemMessage(ClipboardProblem::tooLarge), AppTitle);
        return std::nullopt;
    }
    const auto read = readClipboardTables(toCore(content.html), toCore(content.text));
    if (!read) {
        m_platform.stop(this, clipboardProblemMessage(read.error()), AppTitle);
        return std::nullopt;
    }
    std::vector<PastedTable> named;
    for (const PastedTable& table : read->tables) {
        if (headingRowOf(table))
            named.push_back(table);
    }
    if (named.empty()) {
        m_platform.stop(this, results ? resultsProblemMessage(ResultsProblem::noHorseNameColumn)
                                      : entriesProblemMessage(EntriesProblem::noHorseNameColumn),
                        AppTitle);
        return std::nullopt;
    }
    return named;
}

void MainWindow::pasteEntries()
{
    const auto tables = clipboardTables(false);
    if (!tables)
        return;
    // The outcome is fixed when the window opens. A refresh comes first when entriesRefresh says
    // so; otherwise the race card mode registers the runners, and any other mode fills the
    // register.
    const bool refresh = entriesRefresh(m_desk);
    const auto outcome = refresh                                   ? PasteWindow::Outcome::refreshRunners
                         : tableMode() == TableMode::raceCard     ? PasteWindow::Outcome::registerRunners
                                                                   : PasteWindow::Outcome::fillRegister;
    auto* window = new PasteWindow(m_platform, PasteWindow::Kind::entries, *tables, outcome, {}, this);
    // refresh is captured here, so taking the rows follows the decision made when the window
    // opened.
    window->onEntriesTaken = [this, refresh](const std::vector<EntryRow>& rows) { takePastedEntries(rows, refresh); };
    window->showDialog();
}

void MainWindow::takePastedEntries(const std::vector<EntryRow>& rows, bool refresh)
{
    // A refresh skips both checks below and always ends with a notice of what was refreshed.
    if (refresh) {
        const EntriesRefreshed done = refreshEntries(m_desk, rows);
        acted();
        m_platform.notice(this, entriesRefreshedMessage(done, raceSlots()), AppTitle);
        return;
    }
    // Taken slots stop the paste before any question, so the user is never asked to replace
    // records for a paste that would be refused anyway.
    if (const auto taken = slotsTaken(m_desk, rows); !taken.empty()) {
        m_platform.stop(this, slotsTakenMessage(taken), AppTitle);
        return;
    }
    if (const auto holding = recordsHoldingData(m_desk, rows.size()); !holding.empty()) {
        // The question defaults to No, so pressing Enter leaves the records as they are.
        if (!m_platform.ask(this, replaceRecordsQuestion(int(rows.size()), holding), ConfirmTitle, Platform::Default::No))
            return;
    }
    const auto done = harmona::pasteEntries(m_desk, rows);
    // acted runs before the outcome is checked, so the controls follow the desk whether or not the
    // paste stopped.
    acted();
    if (!done)
        m_platform.notice(this, pasteStoppedMessage(done.error()), CheckTitle);
}

void MainWindow::pasteResults()
{
    // Checked before the clipboard is read, and again in takePastedResults when the window hands
    // back its rows.
    if (!resultsMayBePasted(m_desk)) {
        m_platform.notice(this, resultsNotNowMessage(), AppTitle);
        return;
    }
    const auto tables = clipboardTables(true);
    if (!tables)
        return;
    auto* window = new PasteWindow(m_platform, PasteWindow::Kind::results, *tables, PasteWindow::Outcome::confirmFinishers,
                                   fromCore(race().state().points), this);
    window->onResultsTaken = [this](const ResultsPaste& paste, const PastedStatuses& statuses) {
        takePastedResults(paste, statuses);
    };
    window->showDialog();
}

void MainWindow::takePastedResults(const ResultsPaste& paste, const PastedStatuses& statuses)
{
    if (!resultsMayBePasted(m_desk))
        return;  // a finisher was confirmed by hand while the window was open
    // The statuses are kept before the paste is tried, even if it stops. startResults and
    // resetTables clear them.
    m_pastedStatuses = statuses;
    const auto done = harmona::pasteResults(m_desk, paste);
    // MarginPlace::top makes drawRace reset the margin combo to the top of its list.
    acted(MarginPlace::top);
    if (!done) {
        // The place of the first finisher named in the error whose place is not zero. With
        // finishers A 1, B 2 and B 3 and an error for B, this gives 2. It stays 0 when no finisher
        // matches.
        int place = 0;
        for (const ResultRow& f : paste.finishers) {
            if (f.horseName == done.error().horse && place == 0)
                place = f.place;
        }
        m_platform.notice(this, resultsStoppedMessage(done.error(), place), done.error().refusal ? CheckTitle : AppTitle);
    }
}

int MainWindow::predictorsShown() const
{
    // One column fewer when the fifth mark is hidden.
    return race().state().fifthMarkShown ? MarkPredictors : MarkPredictors - 1;
}

std::array<std::string, MarkPredictors> MainWindow::predictorNames()
{
    std::array<std::string, MarkPredictors> names;
    // The scoreboard's names, where a history is there to have them: none is made for this.
    const auto folder = m_platform.programDirectory();
    const bool historyThere =
        m_history || (folder && QFileInfo::exists(QDir(*folder).filePath(fromCore(std::string(HistoryFileName)))));
    // openHistory may give null, and then every name falls back to its default.
    if (History* history = historyThere ? openHistory() : nullptr) {
        if (const auto named = history->predictorNames())
            names = *named;
    }
    for (size_t p = 0; p < names.size(); ++p) {
        // A missing name becomes 予想 followed by its 1-based number, so index 0 gives 予想1.
        if (names[p].empty())
            names[p] = "予想" + std::to_string(p + 1);
    }
    return names;
}

void MainWindow::enterMarks()
{
    if (!marksMayBeGiven(m_desk)) {
        m_platform.notice(this, marksNotNowMessage(), AppTitle);
        return;
    }
    // The text and the dialog use the same slots and predictor count, so the text's lines match
    // the dialog's columns.
    const QString text = fromCore(marksText(raceSlots(), predictorNames(), predictorsShown()));
    auto* dialog = new MarksDialog(m_platform, raceSlots(), predictorsShown(), text, this);
    dialog->onMarksGiven = [this](const MarksGrid& grid) {
        // Checked again when the grid comes back; if marks may no longer be given, the grid is
        // dropped without a word.
        if (!marksMayBeGiven(m_desk))
            return;
        giveMarks(m_desk, grid);
        acted();
    };
    dialog->showDialog();
}

void MainWindow::copyMarks()
{
    if (!marksMayBeGiven(m_desk)) {
        m_platform.notice(this, marksNotNowMessage(), AppTitle);
        return;
    }
    // Only the text part is set; the HTML part is left empty.
    m_platform.setClipboard(QString(), fromCore(marksText(raceSlots(), predictorNames(), predictorsShown())));
}

}  // namespace harmona
