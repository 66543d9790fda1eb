#pragma once

// The setup component library: include this to get every component.

#include "BoardImage.h"
#include "BoardHighlight.h"
#include "PopupForm.h"
#include "RadioPanel.h"
#include "ThreeJumper.h"
#include "CardDriver.h"
#include "SetupSupporter.h"
