#pragma once
// What 追加 in the runner list window takes over into the record editor.
#include <QString>

namespace harmona {

struct RunnerCopy {
    QString horseName, ownerName, sexAge, horseWeight, jockey, note;
};

}  // namespace harmona
