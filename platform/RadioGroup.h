#pragma once

#include <functional>

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QRadioButton;

namespace platform {

// A captioned box of radio buttons laid out in columns, at most one of them selected.
// Selecting an item from code runs OnClick exactly as a user's click on it does; an unchanged
// index, clearing the selection (-1) and replacing the items run nothing.
class RadioGroup final : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE setItemIndex)
    Q_PROPERTY(QStringList Items READ Items WRITE setItems)
    Q_PROPERTY(int Columns READ Columns WRITE setColumns)

public:
    explicit RadioGroup(QWidget* parent);

    int ItemIndex() const { return m_itemIndex; }
    // Out-of-range values are clamped to -1 .. item count - 1.
    void setItemIndex(int index);
    QStringList Items() const { return m_items; }
    void setItems(const QStringList& items);
    int Columns() const { return m_columns; }
    void setColumns(int columns);

    QRadioButton* button(int index) const { return m_buttons.value(index); }

    // Room for the buttons at their own heights below the caption.
    QSize minimumSizeHint() const override;

    std::function<void(QObject* Sender)> OnClick;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuildButtons();
    void arrangeButtons();
    int rowCount() const;
    void buttonToggled(int index, bool checked);
    void checkSilently(int index);

    QStringList m_items;
    QList<QRadioButton*> m_buttons;
    int m_itemIndex = -1;
    int m_columns = 1;
    bool m_updating = false;
};

} // namespace platform
