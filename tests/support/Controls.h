#pragma once
// The tests reach a window's controls by their roles (forms/ControlsOf.h).
#include "forms/ControlsOf.h"

namespace harmona::testing_support {

using harmona::ControlsOf;
using harmona::control;
using harmona::windowClassOf;

}  // namespace harmona::testing_support
