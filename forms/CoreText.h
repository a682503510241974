#pragma once
// The one crossing between the windows' QString and the core's UTF-8 std::string.
#include <QDir>
#include <QString>

#include <string>

namespace harmona {

inline std::string toCore(const QString& s) { return s.toStdString(); }
inline QString fromCore(const std::string& s) { return QString::fromStdString(s); }

// A file's or folder's path as the system writes it, for a message (C:\Users\… on Windows).
inline QString shownPath(const QString& path) { return QDir::toNativeSeparators(path); }
inline QString shownPath(const std::string& path) { return shownPath(fromCore(path)); }

}  // namespace harmona
