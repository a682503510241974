#include "core/history/Fingerprint.h"

#include <string>
#include <string_view>

namespace harmona {

// 64-bit FNV-1a over every field, each field followed by the byte 0xff so that bytes moved from one field
// to the next change the number.
std::int64_t raceFingerprint(const RaceRecord& race)
{
    std::uint64_t hash = 0xcbf29ce484222325u;
    auto add = [&hash](std::string_view field) {
        for (const char c : field)
            hash = (hash ^ std::uint8_t(c)) * 0x100000001b3u;
        hash = (hash ^ 0xffu) * 0x100000001b3u;  // no field holds the byte 0xff: UTF-8 never does
    };
    add(race.finalThreeF);
    for (const RecordedRunner& runner : race.runners) {
        add(std::to_string(runner.number));
        add(runner.name);
        for (const std::string& mark : runner.marks)
            add(mark);
        add(std::to_string(runner.place));
        add(runner.winPayout ? std::to_string(*runner.winPayout) : std::string("-"));
    }
    return std::int64_t(hash);
}

}  // namespace harmona
