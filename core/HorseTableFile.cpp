/*
 * Converts a horse table to file bytes and back, and saves or loads it. Encoding hands each
 * record's fields to one FieldWriter, records 1 to RecordCount in turn, and stops at the first
 * field it cannot write. saveHorseTable turns that field into a message naming the record, the
 * field's caption, and either the length limit or the character that cannot be kept. Decoding and
 * loading pass fieldPlaces to readWhole or loadWhole, which fill the table in file order.
 */
#include "HorseTableFile.h"

#include "Cp932.h"
#include "FieldReader.h"
#include "FieldWriter.h"

#include <array>
#include <vector>

namespace harmona {

Expected<std::string, BadField> encodeHorseTable(const HorseTable& table)
{
    FieldWriter writer;
    for (int n = 1; n <= HorseTable::RecordCount; ++n) {
        const auto written = writer.writeRecord(table.record(n).fields);
        if (!written)
            return failure(BadField{n, static_cast<HorseField>(written.error() + 1)});
    }
    return writer.bytes();
}

namespace {

// Where each field of the file goes: 14 for each record in turn.
std::array<std::string*, HorseTable::RecordCount * HorseRecord::FieldCount> fieldPlaces(HorseTable& table)
{
    // Places run record by record, then field by field, so record 2's first field is at index 14.
    std::array<std::string*, HorseTable::RecordCount * HorseRecord::FieldCount> places{};
    size_t next = 0;
    for (int n = 1; n <= HorseTable::RecordCount; ++n) {
        for (std::string& field : table.record(n).fields)
            places[next++] = &field;
    }
    return places;
}

}  // namespace

Expected<HorseTable> decodeHorseTable(std::string_view bytes)
{
    return readWhole<HorseTable>(bytes, fieldPlaces);
}

Expected<HorseTable> decodeHorseTable(ByteSource& source)
{
    return readWhole<HorseTable>(source, fieldPlaces);
}

Expected<void> saveHorseTable(const std::string& path, const HorseTable& table, FileOps& ops)
{
    const auto encoded = encodeHorseTable(table);
    if (!encoded) {
        const BadField& bad = encoded.error();
        const std::string where =
            "レコード " + std::to_string(bad.record) + " の「" + horseFieldCaption(bad.field) + "」";
        // An empty result means every character could be kept, so the field failed on length
        // instead.
        const std::string character = firstCharacterNotKept(table.record(bad.record)[bad.field]);
        if (character.empty())
            return failure(where + "が長すぎます（" + std::to_string(MaxFieldCharacters) +
                           " 文字まで）。\n直してから保存して下さい。ファイルは書き込んでいません。");
        return failure(where + "に Shift_JIS で保存できない文字「" + character +
                       "」があります。\n直してから保存して下さい。ファイルは書き込んでいません。");
    }
    // Writing starts only once the whole table has encoded, so a bad field never touches the file
    // on disk.
    const auto written = writeFileAtomically(path, *encoded, ops);
    if (!written) {
        const FileError& error = written.error();
        return failure("「" + error.path + "」を保存できませんでした。\n" + error.reason +
                       (error.oldFileKept ? "\n元のファイルはそのままです。" : ""));
    }
    return {};
}

Expected<HorseTable> loadHorseTable(const std::string& path)
{
    return loadWhole<HorseTable>(path, fieldPlaces);
}

}  // namespace harmona
