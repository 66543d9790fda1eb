#pragma once

#include <QStringList>
#include <QWidget>

#include <cstddef>

class QComboBox;
class QDoubleSpinBox;
class QLabel;

// Under the file name, the choices a file offers about how it is read: the volts an audio file's
// full scale plays as, which of a MAT file's variables plays, and which run of a simulator's
// stepped analysis plays (a row shown only for a file that holds several).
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
    // The run chosen, from 1; 1 while the box offers none.
    std::size_t run() const;
    // Offers runs 1 to `count`, `chosen` shown; fewer than two hide the row.
    void offerRuns(std::size_t count, std::size_t chosen);

signals:
    // The user changed the full scale or picked a variable.
    void fullScaleChosen();
    void variableChosen();
    void runChosen();

private:
    QDoubleSpinBox* m_fullScale;
    QComboBox* m_variable;
    QLabel* m_runLabel;
    QComboBox* m_run;
};
