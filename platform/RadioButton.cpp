/*
 * Turns the toggled signal into OnClick, for switching on only. OnClick is looked up at each
 * toggle, so it may be set later.
 */
#include "platform/RadioButton.h"

#include "platform/Handler.h"

namespace platform {

RadioButton::RadioButton(const QString& caption, QWidget* parent)
    : QRadioButton(caption, parent) {
    connect(this, &QRadioButton::toggled, this, handler([this](bool checked) {
                if (checked && OnClick)
                    OnClick(this);
            }));
}

} // namespace platform
