#pragma once
// The eighteen race slots: each a horse name (a box the user can also type into) and, for a horse that
// was registered into it, what the editor showed then, from which its row of the table is built.
#include "core/race/RowFormats.h"

#include <array>
#include <optional>
#include <string>

namespace harmona {

class RaceSlots {
public:
    static constexpr int Count = 18;

    // n is 1 to 18.
    const std::string& name(int n) const { return m_names.at(static_cast<size_t>(n) - 1); }
    const std::optional<RegisteredRunner>& runner(int n) const { return m_runners.at(static_cast<size_t>(n) - 1); }
    // The row text of slot n, built for that slot from its runner; empty when it has none (an empty slot,
    // or a name typed by hand).
    std::string row(int n) const;

    // A name that becomes empty takes its runner with it; another name keeps it.
    void setName(int n, const std::string& name);
    void setRunner(int n, RegisteredRunner runner) { m_runners.at(static_cast<size_t>(n) - 1) = std::move(runner); }
    void clearRunners() { m_runners.fill(std::nullopt); }

    // The first slot whose name is empty, or 0 when all eighteen are occupied.
    int firstEmptyName() const;
    // True when some slot's name equals `name` exactly.
    bool holdsName(const std::string& name) const;

    bool operator==(const RaceSlots& other) const = default;

private:
    std::array<std::string, Count> m_names{};
    std::array<std::optional<RegisteredRunner>, Count> m_runners{};
};

}  // namespace harmona
