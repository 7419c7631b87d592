// The photometric diagram controls: polar, K and iso diagrams with their
// data, the window that hosts them and their property pages.
#pragma once

#include "controls/photometric/curves.h"
#include "controls/photometric/diagramcontrol.h"
#include "controls/photometric/diagramwidget.h"
#include "controls/photometric/engine_array.h"
#include "controls/photometric/enums.h"
#include "controls/photometric/isodata.h"
#include "controls/photometric/isodiagram.h"
#include "controls/photometric/kdiagram.h"
#include "controls/photometric/picture.h"
#include "controls/photometric/polardiagram.h"
#include "controls/photometric/propertypages.h"
#include "controls/photometric/scales.h"
#include "controls/photometric/variant.h"
