#include "docking.h"
