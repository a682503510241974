#include "core/recovery/Recovery.h"

#include "core/files/FileIO.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <vector>

namespace harmona {
namespace {

constexpr std::string_view Magic = "harmona-recovery";
// 1: the first; 2: the signature on a line of its own, naming the encoding, the editor's line, and the race
// line's mode before where 1 kept the banner.
constexpr int Version = 2;
// The file's encoding, named in its signature so that it is never guessed: a recovery file holds what the
// boxes hold, which Shift_JIS always can. Version 1 named none, and was Shift_JIS too.
constexpr std::string_view Encoding = "Shift_JIS";

// The file's lines: the signature (magic, version, encoding), a header, the 80 horse records, what the
// editor shows beyond its record, the race, then a line for each slot. Version 1 had the magic and the
// version at the head of the header's line, and no editor line.
constexpr size_t SignatureFields = 3;
constexpr size_t HeaderFields = 4;  // changed at, horse table path, table folder, cursor
constexpr size_t EditorFields = 2 * 5;  // each mark list's current row, then each one's selected row
constexpr size_t RaceFields = 12;
constexpr size_t SlotFields = 2 + HorseRecord::FieldCount + 4;  // name, row kind, the editor's values

bool hasEditorLine(int version)
{
    return version >= 2;
}

std::vector<size_t> recordSizes(int version)
{
    std::vector<size_t> sizes;
    if (version == 1)
        sizes = {2 + HeaderFields};
    else
        sizes = {SignatureFields, HeaderFields};
    sizes.insert(sizes.end(), HorseTable::RecordCount, HorseRecord::FieldCount);
    if (hasEditorLine(version))
        sizes.push_back(EditorFields);
    sizes.push_back(RaceFields);
    sizes.insert(sizes.end(), RaceSlots::Count, SlotFields);
    return sizes;
}

constexpr std::array<std::pair<TableMode, std::string_view>, 4> modeWords = {{
    {TableMode::idle, "idle"},
    {TableMode::raceCard, "raceCard"},
    {TableMode::results, "results"},
    {TableMode::listMaking, "listMaking"},
}};

std::string modeWord(TableMode mode)
{
    for (const auto& [m, word] : modeWords) {
        if (m == mode)
            return std::string(word);
    }
    return {};
}

std::optional<TableMode> modeOf(std::string_view word)
{
    for (const auto& [m, w] : modeWords) {
        if (w == word)
            return m;
    }
    return std::nullopt;
}

bool isPlainPathByte(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '.' ||
           c == '_' || c == '-' || c == '~' || c == ' ';
}

std::string encodePath(std::string_view path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        if (isPlainPathByte(c)) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::optional<std::string> decodePath(std::string_view text)
{
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c != '%') {
            if (!isPlainPathByte(c))
                return std::nullopt;
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size())
            return std::nullopt;  // a cut escape
        const int high = digit(text[i + 1]), low = digit(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

template <typename Number>
std::optional<Number> numberOf(std::string_view text)
{
    Number n{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return n;
}

std::optional<bool> flagOf(std::string_view text)
{
    if (text == "1")
        return true;
    if (text == "0")
        return false;
    return std::nullopt;
}

std::string flag(bool value)
{
    return value ? "1" : "0";
}

// The fields of a slot's line beyond its name and row kind: the editor's values.
std::vector<std::string> valueFields(const EditorValues& v)
{
    std::vector<std::string> fields(v.record.fields.begin(), v.record.fields.end());
    fields.insert(fields.end(), {v.time, v.finalThreeF, v.points, v.margin});
    return fields;
}

}  // namespace

Expected<std::string, FieldPlace> encodeRecovery(const WorkingState& state)
{
    FieldWriter writer;
    size_t record = 0;
    auto line = [&](const std::vector<std::string>& fields) -> Expected<void, FieldPlace> {
        ++record;
        if (const auto written = writer.writeRecord(fields); !written)
            return failure(FieldPlace{record, written.error() + 1});
        return {};
    };
    if (auto written = line({std::string(Magic), std::to_string(Version), std::string(Encoding)}); !written)
        return failure(written.error());
    const std::vector<std::string> header = {std::to_string(state.changedAt), encodePath(state.horseTablePath),
                                             encodePath(state.tableFolder), std::to_string(state.cursor)};
    if (auto written = line(header); !written)
        return failure(written.error());
    for (int n = 1; n <= HorseTable::RecordCount; ++n) {
        const auto& fields = state.table.record(n).fields;
        if (auto written = line({fields.begin(), fields.end()}); !written)
            return failure(written.error());
    }
    std::vector<std::string> editorLine;
    for (const auto* rows : {&state.editor.markCurrentRows, &state.editor.markSelectedRows}) {
        for (const int row : *rows)
            editorLine.push_back(std::to_string(row));
    }
    if (auto written = line(editorLine); !written)
        return failure(written.error());
    const RaceState& race = state.race;
    const std::vector<std::string> raceLine = {
        modeWord(race.mode), modeWord(race.modeBefore), race.raceCardFileName, race.resultsFileName,
        std::to_string(race.runnerCount), flag(race.fifthMarkShown), race.time, race.finalThreeF,
        race.points, race.margin, flag(race.winnerAwaited), flag(race.allDashes)};
    if (auto written = line(raceLine); !written)
        return failure(written.error());
    for (int n = 1; n <= RaceSlots::Count; ++n) {
        const auto& runner = race.raceSlots.runner(n);
        std::vector<std::string> fields = {race.raceSlots.name(n), !runner ? ""
                                                               : runner->row == RegisteredRunner::Row::entry ? "entry"
                                                                                                             : "result"};
        const auto values = valueFields(runner ? runner->values : EditorValues{});
        fields.insert(fields.end(), values.begin(), values.end());
        if (auto written = line(fields); !written)
            return failure(written.error());
    }
    auto bytes = writer.bytes();
    if (!bytes)
        return failure(bytes.error());
    return std::move(*bytes);
}

namespace {

// Where each field of the file goes while it is read: plain text first, turned into the state after.
struct Staged {
    int version = Version;
    std::array<std::string, SignatureFields> signature;  // version 1: the magic and the version alone
    std::array<std::string, HeaderFields> header;
    HorseTable table;
    std::array<std::string, EditorFields> editor;  // from version 2
    std::array<std::string, RaceFields> race;
    std::array<std::array<std::string, SlotFields>, RaceSlots::Count> slotLines;
};

std::vector<std::string*> fieldPlaces(Staged& staged)
{
    std::vector<std::string*> places;
    for (size_t i = 0; i < (staged.version == 1 ? 2 : SignatureFields); ++i)
        places.push_back(&staged.signature[i]);
    for (std::string& f : staged.header)
        places.push_back(&f);
    for (int n = 1; n <= HorseTable::RecordCount; ++n) {
        for (std::string& f : staged.table.record(n).fields)
            places.push_back(&f);
    }
    if (hasEditorLine(staged.version)) {
        for (std::string& f : staged.editor)
            places.push_back(&f);
    }
    for (std::string& f : staged.race)
        places.push_back(&f);
    for (auto& slot : staged.slotLines) {
        for (std::string& f : slot)
            places.push_back(&f);
    }
    return places;
}

// The editor line; a file of the first version shows no choice in the lists.
bool decodeEditor(const Staged& s, WorkingState& state)
{
    if (!hasEditorLine(s.version))
        return true;
    std::array<int, EditorFields> rows{};
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto row = numberOf<int>(s.editor[i]);
        if (!row || *row < -1 || *row >= 5)  // five marks in each list
            return false;
        rows[i] = *row;
    }
    std::copy(rows.begin(), rows.begin() + 5, state.editor.markCurrentRows.begin());
    std::copy(rows.begin() + 5, rows.end(), state.editor.markSelectedRows.begin());
    return true;
}

// The race line: the mode, the mode before (version 1: the banner, which the mode and the file names
// give), the file names, the runner count and the rest as the race keeps them.
bool decodeRace(const Staged& s, RaceState& race)
{
    const bool first = s.version == 1;
    const auto mode = modeOf(s.race[0]);
    const auto modeBefore = first ? std::optional(TableMode::idle) : modeOf(s.race[1]);
    const auto runnerCount = numberOf<int>(s.race[4]);
    const auto fifthMarkShown = flagOf(s.race[5]), winnerAwaited = flagOf(s.race[10]), allDashes = flagOf(s.race[11]);
    if (!mode || !modeBefore || !runnerCount || (*runnerCount != 12 && *runnerCount != 16 && *runnerCount != 18) ||
        !fifthMarkShown || !winnerAwaited || !allDashes)
        return false;
    race.mode = *mode;
    race.modeBefore = *modeBefore;
    race.raceCardFileName = s.race[first ? 1 : 2];
    race.resultsFileName = s.race[first ? 2 : 3];
    race.runnerCount = *runnerCount;
    race.fifthMarkShown = *fifthMarkShown;
    race.time = s.race[6];
    race.finalThreeF = s.race[7];
    race.points = s.race[8];
    race.margin = s.race[9];
    race.winnerAwaited = *winnerAwaited;
    race.allDashes = *allDashes;
    if (first) {
        // Version 1 kept whether the fifth mark list was in sight, which the results and the list making
        // never show; and the list making hid its winner state in the margin box alone.
        if (race.mode == TableMode::results || race.mode == TableMode::listMaking)
            race.fifthMarkShown = true;
        if (race.mode == TableMode::listMaking)
            race.winnerAwaited = true;
    }
    return true;
}

bool decodeSlots(const Staged& s, RaceSlots& slots)
{
    for (int n = 1; n <= RaceSlots::Count; ++n) {
        const auto& f = s.slotLines[static_cast<size_t>(n) - 1];
        slots.setName(n, f[0]);
        EditorValues values;
        for (size_t i = 0; i < HorseRecord::FieldCount; ++i)
            values.record.fields[i] = f[2 + i];
        values.time = f[2 + HorseRecord::FieldCount];
        values.finalThreeF = f[3 + HorseRecord::FieldCount];
        values.points = f[4 + HorseRecord::FieldCount];
        values.margin = f[5 + HorseRecord::FieldCount];
        if (f[1] == "entry" || f[1] == "result") {
            if (f[0].empty())
                return false;  // a runner without its name is not a slot the program makes
            slots.setRunner(n, {f[1] == "entry" ? RegisteredRunner::Row::entry : RegisteredRunner::Row::result,
                                std::move(values)});
        } else if (!f[1].empty() || values != EditorValues{}) {
            return false;
        }
    }
    return true;
}

Expected<WorkingState, RecoveryError> decodeStaged(const Staged& s)
{
    const auto damaged = failure(RecoveryError{RecoveryError::Problem::damaged, {}});
    WorkingState state;
    state.table = s.table;
    const auto changedAt = numberOf<std::int64_t>(s.header[0]);
    const auto horseTablePath = decodePath(s.header[1]);
    const auto tableFolder = decodePath(s.header[2]);
    const auto cursor = numberOf<int>(s.header[3]);
    if (!changedAt || !horseTablePath || !tableFolder || !cursor || *cursor < 1 || *cursor > HorseTable::RecordCount)
        return damaged;
    state.changedAt = *changedAt;
    state.horseTablePath = *horseTablePath;
    state.tableFolder = *tableFolder;
    state.cursor = *cursor;
    if (!decodeEditor(s, state) || !decodeRace(s, state.race) || !decodeSlots(s, state.race.raceSlots))
        return damaged;
    return state;
}

template <typename Input>
Expected<WorkingState, RecoveryError> readRecovery(Input&& input, std::string_view head)
{
    // The signature first, as bytes: whose file it is, of which version, in which encoding.
    FieldReader first(head);
    const auto magic = first.nextRaw(), versionText = first.nextRaw();
    if (!magic || *magic != Magic || !versionText)
        return failure(RecoveryError{RecoveryError::Problem::notRecovery, {}});
    const auto version = numberOf<int>(*versionText);
    if (!version || *version < 1)
        return failure(RecoveryError{RecoveryError::Problem::damaged, {}});
    if (*version > Version)
        return failure(RecoveryError{RecoveryError::Problem::newerVersion, {}});
    if (*version > 1 && first.nextRaw() != std::optional<std::string>(Encoding))
        return failure(RecoveryError{RecoveryError::Problem::damaged, {}});

    FieldReader reader(std::forward<Input>(input), TextEncoding::shiftJis);
    Staged staged;
    staged.version = *version;
    const auto places = fieldPlaces(staged);
    if (const auto read = reader.readRecords(places, recordSizes(staged.version)); !read)
        return failure(RecoveryError{RecoveryError::Problem::damaged, read.error()});
    if (!reader.atEnd())
        return failure(RecoveryError{RecoveryError::Problem::damaged, {}});  // the program writes nothing after the slots
    return decodeStaged(staged);
}

}  // namespace

Expected<WorkingState, RecoveryError> decodeRecovery(std::string_view bytes)
{
    return readRecovery(bytes, bytes);
}

Expected<WorkingState, RecoveryError> loadRecovery(const std::string& path)
{
    // The signature is read on its own from the file's first bytes; then the whole file, as strictly as a
    // horse table.
    auto notAFile = [] {
        ReadError read;
        read.problem = ReadProblem::notAFile;
        return failure(RecoveryError{RecoveryError::Problem::damaged, read});
    };
    FileSource headSource(path);
    if (!headSource.isOpen())
        return notAFile();
    std::string head(256, '\0');
    size_t got = 0;
    while (got < head.size()) {
        const auto n = headSource.read(head.data() + got, head.size() - got);
        if (!n || *n == 0)
            break;
        got += *n;
    }
    head.resize(got);
    FileSource source(path);
    if (!source.isOpen())
        return notAFile();
    return readRecovery(source, head);
}

}  // namespace harmona
