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
        if (!writer.writeRecord(std::vector<std::string>(fields.begin(), fields.end()), &bad))
            return {std::nullopt, n, static_cast<HorseField>(bad + 1)};
    }
    return {writer.bytes()};
}

std::optional<HorseTable> decodeHorseTable(std::string_view bytes)
{
    HorseTable staged;
    FieldReader reader(bytes);
    for (int n = 1; n <= HorseTable::RecordCount; ++n) {
        for (auto& field : staged.record(n).fields) {
            auto text = reader.next();
            if (!text)
                return std::nullopt;
            field = std::move(*text);
        }
    }
    return staged;
}

std::optional<std::string> saveHorseTable(const std::string& path, const HorseTable& table, FileOps& ops)
{
    const auto encoded = encodeHorseTable(table);
    if (!encoded.bytes) {
        const auto& field = table.record(encoded.badRecord)[encoded.badField];
        return "レコード " + std::to_string(encoded.badRecord) + " の「" + horseFieldCaption(encoded.badField) +
               "」に Shift_JIS で保存できない文字「" + firstCharacterOutsideCp932(field) +
               "」があります。\n直してから保存して下さい。ファイルは書き込んでいません。";
    }
    if (auto error = writeFileAtomically(path, *encoded.bytes, ops))
        return "「" + error->path + "」を保存できませんでした。\n" + error->reason +
               "\n元のファイルはそのままです。";
    return std::nullopt;
}

std::optional<HorseTable> loadHorseTable(const std::string& path)
{
    const auto read = readWholeFile(path);
    if (!read.bytes)
        return std::nullopt;
    return decodeHorseTable(*read.bytes);
}

}  // namespace harmona
