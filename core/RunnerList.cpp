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

std::optional<RunnerList> decodeRunnerList(ByteSource& source)
{
    RunnerList staged;
    FieldReader reader(source);
    for (std::string* header : {&staged.ownerName, &staged.header2, &staged.header3}) {
        auto text = reader.next();
        if (!text)
            return std::nullopt;
        *header = std::move(*text);
    }
    for (auto& record : staged.records) {
        for (auto& column : record.columns) {
            auto text = reader.next();
            if (!text)
                return std::nullopt;
            column = std::move(*text);
        }
    }
    return staged;
}

std::optional<RunnerList> decodeRunnerList(std::string_view bytes)
{
    MemorySource source(bytes);
    return decodeRunnerList(source);
}

std::optional<RunnerList> loadRunnerList(const std::string& path)
{
    FileSource source(path);
    if (!source.isOpen())
        return std::nullopt;
    return decodeRunnerList(source);
}

}  // namespace harmona
