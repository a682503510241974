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

Expected<HorseTable> readHorseTable(FieldReader& reader)
{
    HorseTable staged;
    std::array<std::string*, HorseTable::RecordCount * HorseRecord::FieldCount> into{};
    size_t next = 0;
    for (int n = 1; n <= HorseTable::RecordCount; ++n) {
        for (std::string& field : staged.record(n).fields)
            into[next++] = &field;
    }
    if (const auto read = reader.readFields(into); !read)
        return failure(read.error());
    return staged;
}

}  // namespace

Expected<HorseTable> decodeHorseTable(std::string_view bytes)
{
    FieldReader reader(bytes);
    return readHorseTable(reader);
}

Expected<HorseTable> decodeHorseTable(ByteSource& source)
{
    FieldReader reader(source);
    return readHorseTable(reader);
}

Expected<void> saveHorseTable(const std::string& path, const HorseTable& table, FileOps& ops)
{
    const auto encoded = encodeHorseTable(table);
    if (!encoded) {
        const BadField& bad = encoded.error();
        const std::string where =
            "レコード " + std::to_string(bad.record) + " の「" + horseFieldCaption(bad.field) + "」";
        const std::string character = firstCharacterNotKept(table.record(bad.record)[bad.field]);
        if (character.empty())
            return failure(where + "が長すぎます（" + std::to_string(MaxFieldCharacters) +
                           " 文字まで）。\n直してから保存して下さい。ファイルは書き込んでいません。");
        return failure(where + "に Shift_JIS で保存できない文字「" + character +
                       "」があります。\n直してから保存して下さい。ファイルは書き込んでいません。");
    }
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
    FileSource source(path);
    if (!source.isOpen())
        return failure(std::string("not a regular file that can be read"));
    return decodeHorseTable(source);
}

}  // namespace harmona
