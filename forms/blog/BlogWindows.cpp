#include "forms/blog/BlogWindows.h"

#include "forms/Messages.h"
#include "forms/Texts.h"

#include <QCoreApplication>
#include <QLibrary>

namespace harmona {

namespace {

const BlogWindows* linked = nullptr;

// Loads the module from beside the program, as built, else from the program's private library folder,
// as installed; a failure is the installed one's.
bool loadModule(QLibrary& module)
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    module.setFileName(programFolder + QStringLiteral("/" HARMONA_BLOG_MODULE_NAME));
    if (module.load())
        return true;
    module.setFileName(programFolder + QStringLiteral("/" HARMONA_BLOG_MODULE_FROM_PROGRAM));
    return module.load();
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
    QLibrary module;
    using Entry = const BlogWindows* (*)();
    const auto entry = loadModule(module) ? reinterpret_cast<Entry>(module.resolve("harmona_blog_windows")) : nullptr;
    if (!entry) {
        platform.stop(owner, blogModuleMissingMessage(module.fileName(), module.errorString()), AppTitle);
        return nullptr;
    }
    loaded = entry();
    return loaded;
}

}  // namespace harmona
