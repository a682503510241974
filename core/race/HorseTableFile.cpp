/*
 * Turns a HorseTable into file bytes and back, and saves or loads it by path. Encoding writes the
 * 80 records in order through a FieldWriter and turns its first failure into a BadField. Decoding
 * gives the shared readers a flat list of pointers to all 1120 field strings and the 80 record
 * sizes, so they fill the table in place. Saving encodes first and writes only when encoding
 * succeeded.
 */
#include "core/race/HorseTableFile.h"

#include "core/text/Cp932.h"
#include "core/files/FieldReader.h"
#include "core/files/FieldWriter.h"

#include <array>

namespace harmona {

Expected<std::string, BadField> encodeHorseTable(const HorseTable& table)
{
    FieldWriter writer;
    for (int n = 1; n <= HorseTable::RecordCount; ++n) {
        const auto written = writer.writeRecord(table.record(n).fields);
        if (!written) {
            // The writer's error is a zero-based field index; adding 1 gives the HorseField, so
            // index 2 becomes sexAge.
            const auto field = static_cast<HorseField>(written.error() + 1);
            std::string character = firstCharacterNotKept(table.record(n)[field]);
            // When every character would come back, the field failed only for its length.
            const auto problem = character.empty() ? BadField::Problem::tooLong : BadField::Problem::notKept;
            return failure(BadField{n, field, problem, std::move(character)});
        }
    }
    auto bytes = writer.bytes();
    if (!bytes) {
        const FieldPlace& at = bytes.error();
        // A place with record 0 stands for the whole table, so horseName is reported as its field.
        const auto field = at.record > 0 ? static_cast<HorseField>(at.field) : HorseField::horseName;
        return failure(BadField{static_cast<int>(at.record), field, BadField::Problem::notConverted, {}});
    }
    return std::move(*bytes);
}

namespace {

// Where each field of the file goes: 14 for each record in turn.
std::array<std::string*, HorseTable::RecordCount * HorseRecord::FieldCount> horseTableFieldPlaces(HorseTable& table)
{
    std::array<std::string*, HorseTable::RecordCount * HorseRecord::FieldCount> places{};
    // Places run record by record in field order, so place 14·(n−1)+k is field k+1 of record n:
    // place 14 is record 2's horse name.
    size_t next = 0;
    for (int n = 1; n <= HorseTable::RecordCount; ++n) {
        for (std::string& field : table.record(n).fields)
            places[next++] = &field;
    }
    return places;
}

// 80 records of 14 fields.
constexpr auto horseTableRecordSizes = [] {
    std::array<size_t, HorseTable::RecordCount> sizes{};
    sizes.fill(HorseRecord::FieldCount);
    return sizes;
}();

}  // namespace

Expected<HorseTable, ReadError> decodeHorseTable(std::string_view bytes, TextEncoding encoding)
{
    return readWhole<HorseTable>(bytes, horseTableFieldPlaces, horseTableRecordSizes, encoding);
}

Expected<HorseTable, ReadError> decodeHorseTable(ByteSource& source, TextEncoding encoding)
{
    return readWhole<HorseTable>(source, horseTableFieldPlaces, horseTableRecordSizes, encoding);
}

Expected<WriteReport, SaveError> saveHorseTable(const std::string& path, const HorseTable& table, FileOps& ops,
                                                WriteOptions options)
{
    const auto encoded = encodeHorseTable(table);
    if (!encoded)
        return failure(SaveError(encoded.error()));
    const auto written = writeFileAtomically(path, *encoded, ops, options);
    if (!written)
        return failure(SaveError(written.error()));
    return *written;
}

Expected<HorseTable, ReadError> loadHorseTable(const std::string& path, TextEncoding encoding)
{
    return loadWhole<HorseTable>(path, horseTableFieldPlaces, horseTableRecordSizes, encoding);
}

}  // namespace harmona
