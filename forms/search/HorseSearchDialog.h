#pragma once
// The horse search (検索 in the record editor): finds a horse of the horse table by its exact name and
// tells the record it found; the main window shows it.
#include "core/race/HorseTable.h"
#include "forms/search/NameSearchDialog.h"

namespace harmona {

class HorseSearchDialog : public NameSearchDialog {
    Q_OBJECT
public:
    // Searches `table`, which outlives the dialog.
    HorseSearchDialog(Platform& platform, const HorseTable& table);

signals:
    // The number (1 to 80) of the record whose horse name was searched for.
    void horseFound(int record);

protected:
    int find(const std::string& name) const override;
    void showFound(int k) override;

private:
    const HorseTable& m_table;
};

}  // namespace harmona
