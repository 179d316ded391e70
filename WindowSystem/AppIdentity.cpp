#include "WindowSystem/AppIdentity.h"
