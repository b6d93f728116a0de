#pragma once

#include "game/ui/controls/ControlList.h"
