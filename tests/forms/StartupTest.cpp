// How the program chooses its platform: in a Wayland session it goes through XWayland, where it can place
// its windows and keep one above the others, unless the user chose a platform.
#include "core/AppInfo.h"
#include "app/Startup.h"
#include "forms/Faces.h"
#include "forms/ProgramStyle.h"

#include <QGroupBox>
#include <QIcon>
#include <QPainter>
#include <QStyleFactory>

#include <memory>

#include <QByteArray>
#include <gtest/gtest.h>

namespace {

// Sets the environment for one case and puts it back afterwards.
class Environment {
public:
    explicit Environment(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"}) {
            m_saved.emplace_back(name, qgetenv(name), qEnvironmentVariableIsSet(name));
            qunsetenv(name);
        }
        for (const auto& [name, value] : values)
            qputenv(name, value);
    }
    ~Environment()
    {
        for (const auto& [name, value, set] : m_saved) {
            if (set)
                qputenv(name, value);
            else
                qunsetenv(name);
        }
    }

private:
    std::vector<std::tuple<const char*, QByteArray, bool>> m_saved;
};

}  // namespace

#ifndef _WIN32  // Windows has one window system
TEST(Startup, PrefersX11ThroughXWaylandQuietly)
{
    struct Case {
        std::initializer_list<std::pair<const char*, const char*>> environment;
        const char* platform;  // what QT_QPA_PLATFORM is afterwards; "" for unset
    };
    const Case cases[] = {
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, "xcb"},
        {{{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":1"}}, "xcb"},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, ""},  // no XWayland: Qt's own choice
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland"}}, "wayland"},
        {{{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}}, ""},
    };
    for (const Case& c : cases) {
        Environment environment(c.environment);
        harmona::preferX11OnWayland();
        EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray(c.platform));
    }
}
#endif

// The windows' icon is the program's icon as the build drew it, at every size the windows use.
TEST(Startup, TheWindowsIconIsBuiltInAtEverySize)
{
    const QIcon icon = harmona::programWindowIcon();
    QList<QSize> expected;
    for (int size : harmona::app::WindowIconSizes) {
        expected << QSize(size, size);
        // The Windows build's pictures are drawn on the Linux machine that builds it; drawn again here, the
        // kanji's outline comes from another FreeType, a pixel off at its edges. The Linux run compares them.
#ifndef _WIN32
        QImage drawn(size, size, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        {
            QPainter p(&drawn);
            harmona::faces::drawProgramIcon(p, size);
        }
        EXPECT_EQ(icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), drawn) << size;
#endif
    }
    EXPECT_EQ(icon.availableSizes(), expected);
}

// The frames' picture is built in as Qt has it, so the frames look as Fusion's own; drawn from it, a frame
// is the same to the pixel as Fusion draws it from Qt's file.
TEST(Startup, TheFramesPictureIsQtsOwn)
{
    const QImage qts(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"));
    const QImage builtIn = harmona::faces::builtInStylePicture(QStringLiteral("fusion_groupbox"));
    ASSERT_FALSE(builtIn.isNull());
    EXPECT_EQ(builtIn, qts.convertToFormat(QImage::Format_ARGB32));

    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    harmona::ProgramStyle program;
    QGroupBox box;  // after the styles, which it must not outlive
    box.resize(120, 80);
    const auto frameBy = [&box](QStyle* style) {
        box.setStyle(style);
        QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        box.render(&image);
        return image;
    };
    EXPECT_EQ(frameBy(&program), frameBy(fusion.get()));
    box.setTitle(QStringLiteral("枠"));
    EXPECT_EQ(frameBy(&program), frameBy(fusion.get()));
}
