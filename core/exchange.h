#pragma once

// A matrix on the clipboard: the forms that Copy puts there and the reader of
// a pasted block. Every form that Copy makes pastes back to the same matrix.
#include "core/copyforms.h"
#include "core/pastereader.h"
