// The Windows desktop: the user's profile folders as Windows names them.
#include "platform/Desktop.h"

#include <QDir>
#include <QStandardPaths>

namespace harmona {

QString homeFolder()
{
    // %USERPROFILE%, as Qt finds it; Qt gives the root of the drive when there is none.
    const QString home = QDir::homePath();
    return QDir(home).isRoot() ? QString() : home;
}

QString stateFolder()
{
    // %LOCALAPPDATA%: the user's own, kept on this computer and not carried with a roaming profile, as
    // unsaved work belongs to the computer it was typed on.
    const QString local = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (local.isEmpty() || !QDir::isAbsolutePath(local))
        return {};
    return local + QStringLiteral("/harmona");
}

void preferX11OnWayland() {}

}  // namespace harmona
