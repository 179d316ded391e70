#include "model/KeyAssignment.h"
