#include "forms/BlogWindows.h"

#include "forms/Messages.h"
#include "forms/Texts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace harmona {

namespace {

const BlogWindows* linked = nullptr;

// Where the module is: the program's private library folder, as installed, else beside the program, as
// built.
QString modulePath()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString installed = programFolder + QStringLiteral("/" HARMONA_BLOG_MODULE_FROM_PROGRAM);
    if (QFileInfo::exists(installed))
        return installed;
    return programFolder + QStringLiteral("/" HARMONA_BLOG_MODULE_NAME);
}

}  // namespace

void useLinkedBlogWindows(const BlogWindows& windows)
{
    linked = &windows;
}

const BlogWindows* blogWindows(Platform& platform, QWidget* owner)
{
    if (linked)
        return linked;
    static const BlogWindows* loaded = nullptr;
    if (loaded)
        return loaded;
    // Loaded once and never unloaded: its windows and its network live as long as the program.
    QLibrary module(modulePath());
    using Entry = const BlogWindows* (*)();
    const auto entry = module.load() ? reinterpret_cast<Entry>(module.resolve("harmona_blog_windows")) : nullptr;
    if (!entry) {
        platform.stop(owner, blogModuleMissingMessage(module.fileName(), module.errorString()), AppTitle);
        return nullptr;
    }
    loaded = entry();
    return loaded;
}

}  // namespace harmona
