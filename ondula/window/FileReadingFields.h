#pragma once

#include <QStringList>
#include <QWidget>

class QComboBox;
class QDoubleSpinBox;

// Under the file name, how files other than text tables are read: the volts an audio file's full
// scale plays as, and which of a MAT file's variables plays.
class FileReadingFields final : public QWidget {
    Q_OBJECT
public:
    explicit FileReadingFields(QWidget* parent);

    double fullScaleVolts() const;
    // The variable chosen; empty while the box offers none.
    QString variable() const;
    // Offers a MAT file's variables, `chosen` shown (the first when it is none of them); an empty
    // list leaves the box empty and disabled.
    void offerVariables(const QStringList& names, const QString& chosen);

signals:
    // The user changed the full scale or picked a variable.
    void fullScaleChosen();
    void variableChosen();

private:
    QDoubleSpinBox* m_fullScale;
    QComboBox* m_variable;
};
