#pragma once

// The setup component library: include this to get every component.

#include "BoardImage.h"
