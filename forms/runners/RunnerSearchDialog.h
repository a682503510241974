#pragma once
// The runner search (検索 in the runner list window): finds a runner of the runner list by its exact name
// and shows it there.
#include "forms/search/NameSearchDialog.h"

namespace harmona {

class RunnerListWindow;

class RunnerSearchDialog : public NameSearchDialog {
    Q_OBJECT
public:
    RunnerSearchDialog(Platform& platform, RunnerListWindow& runnerListWindow);

protected:
    int find(const std::string& name) const override;
    void showFound(int k) override;

private:
    RunnerListWindow& m_runnerListWindow;
};

}  // namespace harmona
