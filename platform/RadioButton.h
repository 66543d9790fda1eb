#pragma once

#include <functional>

#include <QRadioButton>

namespace platform {

// A radio button whose OnClick runs whenever it becomes checked: by a user's click or by
// setChecked(true) from code. Unchecking, or checking a checked button, runs nothing.
class RadioButton final : public QRadioButton {
    Q_OBJECT
    Q_PROPERTY(bool Checked READ isChecked WRITE setChecked)

public:
    explicit RadioButton(const QString& caption, QWidget* parent);

    std::function<void(QObject* Sender)> OnClick;
};

} // namespace platform
