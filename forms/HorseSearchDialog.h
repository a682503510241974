#pragma once
// The horse search (検索 in the record editor): finds a horse of the horse table by its exact name and
// shows its record.
#include "forms/NameSearchDialog.h"

namespace harmona {

class MainWindow;

class HorseSearchDialog : public NameSearchDialog {
    Q_OBJECT
public:
    HorseSearchDialog(Platform& platform, MainWindow& mainWindow);

protected:
    int find(const std::string& name) const override;
    void showFound(int k) override;

private:
    MainWindow& m_main;
};

}  // namespace harmona
