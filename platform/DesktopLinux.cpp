// The Linux desktop: the XDG folders, and XWayland in a Wayland session.
#include "platform/Desktop.h"

#include <QByteArray>
#include <QDir>

namespace harmona {

QString homeFolder()
{
    const QString home = QString::fromLocal8Bit(qgetenv("HOME"));
    return QDir::isAbsolutePath(home) ? home : QString();
}

QString stateFolder()
{
    // Qt 6.4 knows no state location of its own.
    QString base = QString::fromLocal8Bit(qgetenv("XDG_STATE_HOME"));
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) {
        const QString home = homeFolder();
        if (home.isEmpty())
            return {};
        base = home + QStringLiteral("/.local/state");
    }
    return base + QStringLiteral("/harmona");
}

void preferX11OnWayland()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;  // the user's choice, or no XWayland to go to
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                         qgetenv("XDG_SESSION_TYPE") == QByteArrayLiteral("wayland");
    if (wayland)
        qputenv("QT_QPA_PLATFORM", "xcb");
}

}  // namespace harmona
