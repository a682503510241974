#include "core/race/RaceBuild.h"

#include "core/race/TableFile.h"

namespace harmona {

std::string RaceBuild::tableName() const
{
    switch (m_state.mode) {
    case TableMode::raceCard: return m_state.raceCardFileName;
    case TableMode::results: return m_state.resultsFileName;
    case TableMode::idle:
    case TableMode::listMaking: break;
    }
    return {};
}

const std::string& RaceBuild::tableFileName() const
{
    return m_state.mode == TableMode::results ? m_state.resultsFileName : m_state.raceCardFileName;
}

std::optional<std::string> RaceBuild::tableText() const
{
    if (m_state.mode == TableMode::raceCard)
        return assembleRaceCard(m_state.raceCardFileName, m_state.raceSlots);
    if (m_state.mode == TableMode::results)
        return assembleResults(m_state.resultsFileName, m_state.finalThreeF, m_state.raceSlots);
    return std::nullopt;
}

// The table of the modes. Idle is the start; a mode shows the controls its table needs. The list making
// changes no control's visibility that the results mode and the idle start or race card set differently
// (the condition and the margin stay as the mode before left them), and the results mode changes no
// enabling that the list making and the race card set differently (登録, the condition).
RaceControls RaceBuild::controls() const
{
    using M = TableMode;
    const M mode = m_state.mode, before = m_state.modeBefore;
    const bool raceCard = mode == M::raceCard, results = mode == M::results, listMaking = mode == M::listMaking;
    RaceControls c;
    c.allDashesShown = raceCard;
    c.marksShown = !results && !listMaking;
    c.fifthMarkShown = c.marksShown && m_state.fifthMarkShown;
    c.conditionShown = listMaking ? before != M::results : !results;
    c.conditionEnabled = results ? before != M::listMaking : !listMaking;
    c.marginShown = listMaking ? before == M::results : results;
    c.marginEnabled = !m_state.winnerAwaited;
    c.resultsBoxesShown = results;
    c.winOddsEnabled = !listMaking;
    c.registerShown = !results;
    c.registerEnabled = results ? before == M::raceCard : raceCard;
    c.confirmShown = results;
    c.saveEnabled = !results;
    c.tableEnabled = raceCard || results;
    c.slotsShown = m_state.runnerCount;
    return c;
}

Expected<void, ModeRefusal> RaceBuild::mayEnter(TableMode mode) const
{
    if (mode == TableMode::raceCard && m_state.mode == TableMode::raceCard)
        return failure(ModeRefusal::alreadyRaceCard);
    if (mode == TableMode::results && m_state.mode == TableMode::results)
        return failure(ModeRefusal::alreadyResults);
    return {};
}

void RaceBuild::enter(TableMode mode)
{
    if (mode != m_state.mode)
        m_state.modeBefore = m_state.mode;
    m_state.mode = mode;
    m_state.fifthMarkShown = true;  // with the other marks, wherever the mode shows them
    if (mode == TableMode::results || mode == TableMode::listMaking)
        m_state.winnerAwaited = true;  // a results table starts with its winner
}

Expected<void, ModeRefusal> RaceBuild::enterRaceCard(const std::string& raceName)
{
    if (auto may = mayEnter(TableMode::raceCard); !may)
        return may;
    m_state.raceCardFileName = raceName;
    if (raceName.empty())
        return failure(ModeRefusal::noRaceCardName);
    enter(TableMode::raceCard);
    return {};
}

Expected<void, ModeRefusal> RaceBuild::enterResults(const std::string& raceName)
{
    if (auto may = mayEnter(TableMode::results); !may)
        return may;
    m_state.resultsFileName = raceName + std::string(ResultsSuffix);
    if (raceName.empty())
        return failure(ModeRefusal::noResultsName);
    enter(TableMode::results);
    return {};
}

void RaceBuild::enterListMaking()
{
    enter(TableMode::listMaking);
}

bool RaceBuild::showRunners(int count)
{
    m_state.runnerCount = count;
    m_state.fifthMarkShown = count != 12;  // twelve runners have four predictors
    return !m_state.fifthMarkShown;
}

void RaceBuild::reset()
{
    for (int n = 1; n <= RaceSlots::Count; ++n)
        m_state.raceSlots.setName(n, {});
    m_state.raceSlots.clearRunners();
    m_state.time.clear();
    m_state.finalThreeF.clear();
    m_state.winnerAwaited = true;
    m_state.margin.clear();
}

EditorValues RaceBuild::valuesWith(const HorseRecord& shown) const
{
    return {shown, m_state.time, m_state.finalThreeF, m_state.points, m_state.margin};
}

Expected<Registration, Refusal> RaceBuild::registerEntry(const HorseRecord& shown)
{
    return harmona::registerEntry(valuesWith(shown), m_state.raceSlots);
}

Expected<Registration, Refusal> RaceBuild::registerEntryAt(const HorseRecord& shown, int slot)
{
    return harmona::registerEntryAt(valuesWith(shown), m_state.raceSlots, slot);
}

void RaceBuild::setRunnerField(int n, HorseField f, const std::string& text)
{
    auto runner = m_state.raceSlots.runner(n);
    if (!runner)
        return;
    runner->values.record[f] = text;
    m_state.raceSlots.setRunner(n, std::move(*runner));
}

Expected<Registration, Refusal> RaceBuild::confirmFinisher(const HorseRecord& shown)
{
    const auto outcome = harmona::confirmFinisher(m_state.winnerAwaited, valuesWith(shown), m_state.raceSlots);
    if (!outcome)
        return outcome;
    if (outcome->kind == RegistrationKind::winner)
        m_state.winnerAwaited = false;
    // Ready for the next finisher: a margin chosen anew, points 0 unless changed.
    m_state.margin.clear();
    m_state.points = "0";
    return outcome;
}

void RaceBuild::clearEditorBoxes()
{
    m_state.margin.clear();
    m_state.allDashes = false;
    m_state.points.clear();
}

}  // namespace harmona
