#pragma once

#include <QAccessibleWidget>

class TBoardHighlight;

// A highlight circle as assistive technology sees it: a button named by its title, described by
// its popup's explanation, whose press opens and pins the popup as Enter does.
class HighlightAccessible final : public QAccessibleWidget {
public:
    explicit HighlightAccessible(TBoardHighlight* circle);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    TBoardHighlight* circle() const;
};
