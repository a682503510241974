/*
 * Hooks the shared name search to the horse table given at construction. A name that is found is
 * passed on as the record number through horseFound, for whoever listens to show it.
 */
#include "forms/search/HorseSearchDialog.h"


namespace harmona {

// Esc does nothing here, and the dialog is not centred on the screen.
HorseSearchDialog::HorseSearchDialog(Platform& platform, const HorseTable& table)
    : NameSearchDialog(platform, {.windowClass = "HorseSearchDialog", .clientWidth = 4080, .clientHeight = 1485,
                                  .labelText = QStringLiteral("検索馬名"), .labelLeft = 120, .labelTop = 400,
                                  .comboLeft = 960, .comboTop = 360, .comboWidth = 2655,
                                  .buttonTop = 840, .buttonWidth = 1215, .cancelLeft = 960, .searchLeft = 2400,
                                  .escapeCancels = false, .centred = false}),
      m_table(table)
{
}

int HorseSearchDialog::find(const std::string& name) const
{
    return m_table.findHorseName(name);
}

void HorseSearchDialog::showFound(int k)
{
    // Nothing is shown here; the signal alone carries k.
    emit horseFound(k);
}

}  // namespace harmona
