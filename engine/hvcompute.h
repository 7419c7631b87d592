// The engine's object model: include this to use the calculation engine.
#pragma once

#include "engine/core/collection.h"
#include "engine/core/events.h"
#include "engine/core/numbers.h"
#include "engine/core/object.h"
#include "engine/core/status.h"
#include "engine/core/stream.h"
#include "engine/core/text.h"
#include "engine/core/types.h"
#include "engine/core/version.h"
