/*
 * Holds the known platforms in a function-local static vector, which is filled with the program's
 * own platforms on first use. Lookups by id search it linearly. addBlogPlatform appends a platform
 * after checking it, and since the vector stores the platform's address, that platform has to
 * outlive every use of the registry.
 */
#include "net/BlogPlatform.h"

namespace harmona {

namespace {

// The registry: a row a platform.
std::vector<const BlogPlatform*>& registry()
{
    static std::vector<const BlogPlatform*> platforms = {
        &WordPressPlatform,
        &HatenaPlatform,
        &LivedoorPlatform,
        &Fc2Platform,
        &SeesaaPlatform,
    };
    return platforms;
}

}  // namespace

const std::vector<const BlogPlatform*>& blogPlatforms()
{
    return registry();
}

const BlogPlatform* blogPlatformOf(const QString& id)
{
    for (const BlogPlatform* platform : registry()) {
        if (platform->id == id)
            return platform;
    }
    return nullptr;
}

bool addBlogPlatform(const BlogPlatform& platform)
{
    // Every field the rest of the program calls or shows must be filled in. A duplicate id is
    // refused because blogPlatformOf returns the first match, so the added platform would never be
    // found.
    if (platform.id.isEmpty() || platform.name.isEmpty() || platform.words.user.isEmpty() ||
        platform.words.secret.isEmpty() || !platform.interfaceAddress || !platform.makePoster || blogPlatformOf(platform.id))
        return false;
    registry().push_back(&platform);
    return true;
}

}  // namespace harmona
