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

std::optional<HorseTable> decodeHorseTable(ByteSource& source)
{
    HorseTable staged;
    FieldReader reader(source);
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

std::optional<HorseTable> decodeHorseTable(std::string_view bytes)
{
    MemorySource source(bytes);
    return decodeHorseTable(source);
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
