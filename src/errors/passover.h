#pragma once

#include "errors/steps.h"

// The steps of a procedure that shows and logs nothing: a step that fails is passed over and
// the next one runs.
Steps passingOver();
