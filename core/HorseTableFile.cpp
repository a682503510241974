#include "HorseTableFile.h"

#include "Cp932.h"
#include "FieldReader.h"
#include "FieldWriter.h"

#include <vector>

namespace harmona {

EncodedHorseTable encodeHorseTable(const HorseTable& table)
{
    FieldWriter writer;
    for (int n = 1; n <= HorseTable::RecordCount; ++n) {
        const auto& fields = table.record(n).fields;
        size_t bad = 0;
        if (!writer.writeRecord(fields, &bad))
            return {std::nullopt, n, static_cast<HorseField>(bad + 1)};
    }
    return {writer.bytes()};
}

namespace {

std::optional<HorseTable> readHorseTable(FieldReader& reader)
{
    auto fields = reader.nextFields(HorseTable::RecordCount * HorseRecord::FieldCount);
    if (!fields)
        return std::nullopt;
    HorseTable staged;
    auto next = fields->begin();
    for (int n = 1; n <= HorseTable::RecordCount; ++n) {
        for (auto& field : staged.record(n).fields)
            field = std::move(*next++);
    }
    return staged;
}

}  // namespace

std::optional<HorseTable> decodeHorseTable(std::string_view bytes)
{
    FieldReader reader(bytes);
    return readHorseTable(reader);
}

std::optional<HorseTable> decodeHorseTable(ByteSource& source)
{
    FieldReader reader(source);
    return readHorseTable(reader);
}

std::optional<std::string> saveHorseTable(const std::string& path, const HorseTable& table, FileOps& ops)
{
    const auto encoded = encodeHorseTable(table);
    if (!encoded.bytes) {
        const auto& field = table.record(encoded.badRecord)[encoded.badField];
        const std::string where = "レコード " + std::to_string(encoded.badRecord) + " の「" +
                                  horseFieldCaption(encoded.badField) + "」";
        const std::string bad = firstCharacterNotKept(field);
        if (bad.empty())
            return where + "が長すぎます（" + std::to_string(MaxFieldCharacters) +
                   " 文字まで）。\n直してから保存して下さい。ファイルは書き込んでいません。";
        return where + "に Shift_JIS で保存できない文字「" + bad +
               "」があります。\n直してから保存して下さい。ファイルは書き込んでいません。";
    }
    if (auto error = writeFileAtomically(path, *encoded.bytes, ops))
        return "「" + error->path + "」を保存できませんでした。\n" + error->reason +
               (error->oldFileKept ? "\n元のファイルはそのままです。" : "");
    return std::nullopt;
}

std::optional<HorseTable> loadHorseTable(const std::string& path)
{
    FileSource source(path);
    if (!source.isOpen())
        return std::nullopt;
    return decodeHorseTable(source);
}

}  // namespace harmona
