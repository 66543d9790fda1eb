/*
 * Fixes the captions and order of the menu groups for the circle types, and finds where a new
 * group belongs in an existing menu bar.
 */
#include "setupctrls/MenuGroup.h"

MenuGroup menuGroup(THighlightType type) {
    switch (type) {
    case htCalibration:
        return {"&Calibration", "Calibration", {"&Options", "&Help"}};
    case htOptions:
        return {"&Options", "Options", {"&Help"}};
    case htSettings:
        break;
    }
    return {"&Settings", "Settings", {"&Calibration", "&Options", "&Help"}};
}

int groupRank(THighlightType type) {
    switch (type) {
    case htSettings:
        return 0;
    case htCalibration:
        return 1;
    case htOptions:
        break;
    }
    return 2;
}

// Captions must match exactly, ampersand included. For the calibration group and a bar of "&File",
// "&Options", "&Help" the result is 1, the index of "&Options".
qsizetype groupPosition(const MenuGroup& group, const QStringList& topLevelCaptions) {
    for (qsizetype i = 0; i < topLevelCaptions.size(); ++i) {
        if (group.insertBefore.contains(topLevelCaptions.at(i)))
            return i;
    }
    return topLevelCaptions.size();
}
