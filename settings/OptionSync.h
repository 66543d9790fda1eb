#pragma once

#include "setupctrls/ThreeJumper.h"

namespace platform {
class RadioButton;
class RadioGroup;
} // namespace platform

// Keeps each jumper drawing and its option controls showing the same choice. Selecting an option
// from code runs that option's click handler, which sets the jumper back to the state it already
// has; setting a jumper fires nothing, so every exchange ends after one round.
//
// Digital level: the jumper's left position is item 1, "3.3V (LVTTL)"; its right position item 0,
// "5V (CMOS)". Analog range: left is "±5V", right is "0-10V", and both range jumpers always move
// together.
namespace optionsync {

void levelOptionFromJumper(TThreeJumper& jumper, platform::RadioGroup& levels);
void levelJumperFromOption(platform::RadioGroup& levels, TThreeJumper& jumper);

struct RangeControls {
    TThreeJumper& jumper0;
    TThreeJumper& jumper1;
    platform::RadioButton& bipolar;
    platform::RadioButton& unipolar;
};

void rangeFromJumper(const TThreeJumper& clicked, const RangeControls& range);
void rangeFromButtons(const RangeControls& range);

} // namespace optionsync
