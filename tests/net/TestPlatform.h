#pragma once
// A blog platform of the tests' own, described and registered as the program's are: one poster (a post
// as one JSON request, its answer the post's id and address) and one row added to the registry.
#include "net/BlogPlatform.h"

namespace harmona::testing_support {

extern const BlogPlatform TestJsonPlatform;

// Adds it to the registry (once).
void registerTestPlatform();

}  // namespace harmona::testing_support
