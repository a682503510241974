#pragma once
// The scripted platform, with every unexpected dialog failing the test.
#include "platform/ScriptedPlatform.h"

#include <gtest/gtest.h>

#include <ostream>

// Texts in test failures as text, not as arrays of code units.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace harmona::testing_support {

class FakePlatform : public ScriptedPlatform {
public:
    FakePlatform()
    {
        onUnexpected = [](const QString& what) { ADD_FAILURE() << what.toStdString(); };
    }
};

using harmona::ShownMessage;

}  // namespace harmona::testing_support
