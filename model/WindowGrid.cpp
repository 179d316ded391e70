#include "model/WindowGrid.h"
