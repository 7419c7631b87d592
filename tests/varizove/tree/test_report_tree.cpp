#include "tests/varizove/tree/result_fixture.h"
