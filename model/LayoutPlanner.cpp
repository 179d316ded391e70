#include "model/LayoutPlanner.h"
