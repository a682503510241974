#pragma once
// The one crossing between the windows' QString and the core's UTF-8 std::string.
#include <QString>

#include <string>

namespace harmona {

inline std::string toCore(const QString& s) { return s.toStdString(); }
inline QString fromCore(const std::string& s) { return QString::fromStdString(s); }

}  // namespace harmona
