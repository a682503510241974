/*
 * Hooks the shared name search to the runner list window. The search reads whatever list that
 * window holds at that moment, so a file read later is searched too. A name that is found moves
 * the window to that runner and opens the window if it is closed.
 */
#include "forms/runners/RunnerSearchDialog.h"

#include "forms/runners/RunnerListWindow.h"

namespace harmona {

// Esc cancels this search, and it opens centred the first time it is shown.
RunnerSearchDialog::RunnerSearchDialog(Platform& platform, RunnerListWindow& runnerListWindow)
    : NameSearchDialog(platform, {.windowClass = "RunnerSearchDialog", .clientWidth = 3945, .clientHeight = 1200,
                                  .labelText = QStringLiteral("検索する馬名"), .labelLeft = 360, .labelTop = 300,
                                  .comboLeft = 1560, .comboTop = 240, .comboWidth = 2175,
                                  .buttonTop = 720, .buttonWidth = 975, .cancelLeft = 1560, .searchLeft = 2760,
                                  .escapeCancels = true, .centred = true}),
      m_runnerListWindow(runnerListWindow)
{
}

// A result of 0 means no such runner; the base dialog then shows its not-found box.
int RunnerSearchDialog::find(const std::string& name) const
{
    return m_runnerListWindow.runnerList().findHorseName(name);
}

void RunnerSearchDialog::showFound(int k)
{
    m_runnerListWindow.showFoundRunner(k);
}

}  // namespace harmona
