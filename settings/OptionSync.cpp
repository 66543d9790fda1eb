/*
 * Carries a choice from a jumper to its option controls or back, writing straight into the
 * controls the caller passes and keeping no state. For the digital level, an open jumper or a
 * group without a selection counts as 5V, and both sides are written so that they agree. For the
 * range, one jumper or button decides for the whole set.
 */
#include "settings/OptionSync.h"

#include "platform/RadioButton.h"
#include "platform/RadioGroup.h"

namespace optionsync {

namespace {
constexpr int item5V = 0;
constexpr int item3V3 = 1;
} // namespace

void levelOptionFromJumper(TThreeJumper& jumper, platform::RadioGroup& levels) {
    switch (jumper.JumperState()) {
    case jsLeft:
        levels.setItemIndex(item3V3);
        break;
    case jsRight:
        levels.setItemIndex(item5V);
        break;
    case jsOpen:
        jumper.setJumperState(jsRight);
        levels.setItemIndex(item5V);
        break;
    }
}

void levelJumperFromOption(platform::RadioGroup& levels, TThreeJumper& jumper) {
    switch (levels.ItemIndex()) {
    case item5V:
        jumper.setJumperState(jsRight);
        break;
    case item3V3:
        jumper.setJumperState(jsLeft);
        break;
    default: // no selection
        jumper.setJumperState(jsRight);
        levels.setItemIndex(item5V);
        break;
    }
}

void rangeFromJumper(const TThreeJumper& clicked, const RangeControls& range) {
    // An open jumper counts as left, so it selects the bipolar range. The state is read before the
    // writes below, as the clicked jumper is one of the two.
    const TJumperState state = clicked.JumperState() == jsRight ? jsRight : jsLeft;
    range.jumper0.setJumperState(state);
    range.jumper1.setJumperState(state);
    (state == jsLeft ? range.bipolar : range.unipolar).setChecked(true);
}

void rangeFromButtons(const RangeControls& range) {
    if (range.bipolar.isChecked()) {
        range.jumper0.setJumperState(jsLeft);
        range.jumper1.setJumperState(jsLeft);
    } else if (range.unipolar.isChecked()) {
        range.jumper0.setJumperState(jsRight);
        range.jumper1.setJumperState(jsRight);
    } else {
        // Unreachable by the user; the jumpers then follow the ±5V button's own click.
        range.bipolar.setChecked(true);
    }
}

} // namespace optionsync
