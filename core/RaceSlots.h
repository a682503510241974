#pragma once
// The eighteen race slots: each a horse name (a box the user can also type into) and a row text.
#include <array>
#include <string>

namespace harmona {

class RaceSlots {
public:
    static constexpr int Count = 18;

    // n is 1 to 18.
    const std::string& name(int n) const { return m_names.at(static_cast<size_t>(n) - 1); }
    const std::string& row(int n) const { return m_rows.at(static_cast<size_t>(n) - 1); }

    // A name that becomes empty takes its row with it; another name keeps the row.
    void setName(int n, const std::string& name);
    void setRow(int n, const std::string& row) { m_rows.at(static_cast<size_t>(n) - 1) = row; }
    void clearRows() { m_rows.fill({}); }

    // The first slot whose name is empty, or 0 when all eighteen are occupied.
    int firstEmptyName() const;
    // True when some slot's name equals `name` exactly.
    bool holdsName(const std::string& name) const;

private:
    std::array<std::string, Count> m_names{};
    std::array<std::string, Count> m_rows{};
};

}  // namespace harmona
