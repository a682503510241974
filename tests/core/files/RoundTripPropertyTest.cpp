// Random horse tables save and load back equal: fields with commas, quotes, line ends of every
// kind, outer blanks, empty fields, every mark, any character Shift_JIS can hold, and characters from
// all of Unicode's planes typed into a box, which holds what the file gives back or refuses them.
#include "core/text/Cp932.h"
#include "core/text/Utf8.h"
#include "core/race/HorseTableFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace harmona;

namespace {

// Every character code page 932 holds, as UTF-8: printable ASCII, half-width katakana and every
// double-byte code that decodes.
const std::vector<std::string>& everyCharacter()
{
    static const std::vector<std::string> pool = [] {
        std::vector<std::string> chars;
        for (int b = 0x20; b <= 0x7E; ++b)
            chars.emplace_back(1, static_cast<char>(b));
        for (int b = 0xA1; b <= 0xDF; ++b)
            chars.push_back(*fromCp932(std::string(1, static_cast<char>(b))));
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (lead > 0x9F && lead < 0xE0)
                continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (trail == 0x7F)
                    continue;
                const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
                if (auto text = fromCp932(bytes))
                    chars.push_back(*text);
            }
        }
        return chars;
    }();
    return pool;
}

// Any Unicode scalar value, as UTF-8.
std::string anyCharacter(std::mt19937& rng)
{
    std::uniform_int_distribution<unsigned> pick(1, 0x10FFFF - 0x800);
    unsigned c = pick(rng);
    if (c >= 0xD800)
        c += 0x800;  // no surrogates
    return utf8::encode(c);
}

std::string randomField(std::mt19937& rng)
{
    static const std::vector<std::string> awkward = {",", "\"", "\"\"", "\r", "\n", "\r\n", " ", "  ", "\t",
                                                     "◎", "○", "▲", "△", "－", "～", "１", "ｱ", "A",
                                                     "¥", "‾", "〜", "—", "‖", "−", "¢", "£", "¬",
                                                     std::string(1, '\0'), "\x01", "\x7f", "😀", "𠀋"};
    const auto& pool = everyCharacter();
    std::uniform_int_distribution<int> length(0, 10);
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_int_distribution<size_t> pickAwkward(0, awkward.size() - 1);
    std::uniform_int_distribution<size_t> pickAny(0, pool.size() - 1);
    std::string field;
    const int n = length(rng) == 0 ? 0 : length(rng);
    for (int i = 0; i < n; ++i) {
        const int k = kind(rng);
        field += k == 0 ? pool[pickAny(rng)] : k == 1 ? anyCharacter(rng) : awkward[pickAwkward(rng)];
    }
    return field;
}

// What a box holds after the text was typed into it a character at a time: a character it refuses
// does not go in, one the file would change goes in as the look-alike the file keeps.
std::string typedIntoBox(const std::string& typed)
{
    std::string held;
    for (size_t i = 0; i < typed.size();) {
        size_t len = 1;
        const auto lead = static_cast<unsigned char>(typed[i]);
        if (lead >= 0xF0)
            len = 4;
        else if (lead >= 0xE0)
            len = 3;
        else if (lead >= 0xC0)
            len = 2;
        if (auto ch = textForBox(typed.substr(i, len)))
            held += *ch;
        i += len;
    }
    return held;
}

unsigned seedFromEnvironment()
{
    if (const char* s = std::getenv("HARMONA_SEED"))
        return static_cast<unsigned>(std::strtoul(s, nullptr, 10));
    return 20261212u;
}

}  // namespace

TEST(RoundTripProperty, RandomTablesSaveAndLoadBackEqual)
{
    const unsigned seed = seedFromEnvironment();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (HARMONA_SEED=" + std::to_string(seed) + " repeats this run)");
    std::mt19937 rng(seed);
    std::bernoulli_distribution filled(0.5);
    for (int round = 0; round < 300; ++round) {
        HorseTable table;
        for (int n = 1; n <= HorseTable::RecordCount; ++n) {
            if (!filled(rng))
                continue;
            for (auto& field : table.record(n).fields) {
                field = typedIntoBox(randomField(rng));
                ASSERT_TRUE(isStorableText(field)) << "round " << round;
            }
        }
        const auto encoded = encodeHorseTable(table);
        ASSERT_TRUE(encoded.has_value()) << "round " << round;
        const auto decoded = decodeHorseTable(*encoded);
        ASSERT_TRUE(decoded.has_value()) << "round " << round;
        for (int n = 1; n <= HorseTable::RecordCount; ++n)
            ASSERT_EQ(decoded->record(n).fields, table.record(n).fields) << "round " << round << ", record " << n;
    }
}

TEST(RoundTripProperty, EveryShiftJisCharacterSurvives)
{
    // Each character once, twenty to a field, in one table.
    const auto& pool = everyCharacter();
    ASSERT_GT(pool.size(), 7000u);
    HorseTable table;
    size_t next = 0;
    for (int n = 1; n <= HorseTable::RecordCount && next < pool.size(); ++n)
        for (auto& field : table.record(n).fields)
            for (int i = 0; i < 20 && next < pool.size(); ++i)
                field += pool[next++];
    ASSERT_EQ(next, pool.size());
    const auto decoded = decodeHorseTable(*encodeHorseTable(table));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, table);
}

// A name saved by the program comes back as it was saved, whatever its characters: read at once, or, where
// its Shift_JIS is UTF-8 text as well, handed back in both readings for the user to choose from, the
// Shift_JIS one being the name as saved. Short names are where Shift_JIS pairs up into UTF-8 most often.
TEST(RoundTripProperty, SavedNamesNeverComeBackChanged)
{
    const unsigned seed = seedFromEnvironment();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (HARMONA_SEED=" + std::to_string(seed) + " repeats this run)");
    std::mt19937 rng(seed);
    const auto& pool = everyCharacter();
    std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
    std::uniform_int_distribution<int> length(1, 4);
    int asked = 0;
    for (int round = 0; round < 20000; ++round) {
        HorseTable table;
        std::string& name = table.record(1)[HorseField::horseName];
        for (int n = length(rng); n > 0; --n)
            name += pool[pick(rng)];
        const auto encoded = encodeHorseTable(table);
        ASSERT_TRUE(encoded.has_value()) << name;
        const auto decoded = decodeHorseTable(*encoded);
        if (decoded) {
            ASSERT_EQ(*decoded, table) << name;
            continue;
        }
        ++asked;
        ASSERT_EQ(decoded.error().problem, ReadProblem::twoReadings) << name;
        EXPECT_EQ(decoded.error().shiftJisText, name);
        EXPECT_EQ(decoded.error().record, 1u);
        EXPECT_EQ(*decodeHorseTable(*encoded, TextEncoding::shiftJis), table) << name;
    }
    EXPECT_GT(asked, 0);  // the names that pair up into UTF-8 text were met
    EXPECT_LT(asked, 200);
}
