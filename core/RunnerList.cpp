#include "RunnerList.h"

#include "FieldReader.h"
#include "FileIO.h"

namespace harmona {

int RunnerList::findHorseName(const std::string& name) const
{
    for (int n = 1; n <= RecordCount; ++n) {
        if (record(n).column(RunnerRecord::horseName) == name)
            return n;
    }
    return 0;
}

namespace {

Expected<RunnerList> readRunnerList(FieldReader& reader)
{
    auto fields = reader.nextFields(RunnerList::FieldCount);
    if (!fields)
        return failure(fields.error());
    RunnerList staged;
    auto next = fields->begin();
    for (std::string* header : {&staged.ownerName, &staged.header2, &staged.header3})
        *header = std::move(*next++);
    for (auto& record : staged.records) {
        for (auto& column : record.columns)
            column = std::move(*next++);
    }
    return staged;
}

}  // namespace

Expected<RunnerList> decodeRunnerList(std::string_view bytes)
{
    FieldReader reader(bytes);
    return readRunnerList(reader);
}

Expected<RunnerList> decodeRunnerList(ByteSource& source)
{
    FieldReader reader(source);
    return readRunnerList(reader);
}

Expected<RunnerList> loadRunnerList(const std::string& path)
{
    FileSource source(path);
    if (!source.isOpen())
        return failure(std::string("not a regular file that can be read"));
    return decodeRunnerList(source);
}

}  // namespace harmona
