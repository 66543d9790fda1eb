/*
 * Writes MAT files into temporary directories, through libmatio or a Python script, and checks
 * what loading and listing them gives. A Variable describes one fixture variable, created() turns
 * it into libmatio's own structure, and writeMat() stores a list of them in the wanted version.
 * Tests of damage take such a file's bytes, cut or patch them at known offsets and load the
 * result. Where a load may succeed or be refused, one expected text stands for either the source
 * note or the error message, so both outcomes share a slot. One test also loads through a
 * PlayerSession, to compare the window's choice with the script's.
 */
#include <QtTest>

#include <QSignalSpy>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <matio.h>

#include "FileBytes.h"
#include "H5pyMat.h"
#include "Processes.h"
#include "RecordingBoard.h"
#include "UnreadableFiles.h"
#include "core/LoadReport.h"
#include "core/PlayerSession.h"
#include "core/sources/mat/MatFile.h"

// MAT files as tables: what libmatio and h5py write, v5 and v7.3, reads back value for value with
// the right variable and time axis; unplayable variables and damaged or hostile files are refused
// in words.
class TestMatFile final : public QObject {
    Q_OBJECT

private slots:
    void looksLikeMat_data();
    void looksLikeMat();
    void roundTrips_data();
    void roundTrips();
    void writtenWithH5py_data();
    void writtenWithH5py();
    void choosing_data();
    void choosing();
    void timeVectorNeverPlays_data();
    void timeVectorNeverPlays();
    void variableList_data();
    void variableList();
    void refused_data();
    void refused();
    void unreadableRefused_data();
    void unreadableRefused();
};

namespace {

// A variable for a fixture file.
struct Variable {
    // The kind picks the libmatio call in created(). The type counts for Numbers and Logical
    // alone; the other kinds have a fixed class there, and Struct, Cell and Text ignore the values
    // too.
    enum Kind { Numbers, Logical, Complex, Sparse, Struct, Cell, Text };
    std::string name;
    std::vector<std::size_t> dims;
    matio_classes type = MAT_C_DOUBLE;
    std::vector<double> values; // column after column
    Kind kind = Numbers;
};
using Variables = std::vector<Variable>;

// The fixture's value at row r, column c: fractions for floating-point classes, small whole
// numbers for integer classes, exact in every class.
double valueAt(std::size_t r, std::size_t c, matio_classes type) {
    // With r = 19 and c = 0, n is 57 and a floating-point class gets 57 × 0.25 - 10 = 4.25;
    // quarters of this size are exact even in single precision. Integer classes get n modulo 100,
    // so 151 becomes 51 and the value fits even 8 signed bits.
    const double n = double(r * 3 + c);
    return type == MAT_C_DOUBLE || type == MAT_C_SINGLE ? n * 0.25 - 10 : std::fmod(n, 100);
}

Variable matrix(const std::string& name, std::size_t rows, std::size_t columns,
                matio_classes type = MAT_C_DOUBLE) {
    // The outer loop runs over columns, as MAT files store matrices, so row r of column c lands at
    // c * rows + r. roundTrips() uses the same index to look the value up again.
    Variable variable{name, {rows, columns}, type, {}};
    for (std::size_t c = 0; c < columns; ++c)
        for (std::size_t r = 0; r < rows; ++r)
            variable.values.push_back(valueAt(r, c, type));
    return variable;
}

// A row vector, as MATLAB's 0:step:end makes it.
Variable vector(const std::string& name, std::vector<double> values) {
    // The elements of a braced list are evaluated from left to right, so the size is read before
    // the values are moved away.
    return Variable{name, {1, values.size()}, MAT_C_DOUBLE, std::move(values)};
}

// A small variable of a kind that cannot be played. The class given here is a formality for a
// struct or a cell, as created() sets its own.
Variable other(const std::string& name, Variable::Kind kind) {
    return Variable{name, {1, 2}, kind == Variable::Text ? MAT_C_CHAR : MAT_C_DOUBLE, {1, 2}, kind};
}

// Each time is i × step rather than a running sum, so rounding errors do not build up along the
// axis and an even axis is still seen as even.
std::vector<double> evenTimes(std::size_t count, double step) {
    std::vector<double> times;
    for (std::size_t i = 0; i < count; ++i)
        times.push_back(double(i) * step);
    return times;
}

// Converts each value to T and lays the results out one after another in the machine's byte order.
// Copying the bytes avoids writing a T through a char pointer of unknown alignment.
template <class T> std::vector<char> bytesAs(const std::vector<double>& values) {
    std::vector<char> bytes(values.size() * sizeof(T));
    for (std::size_t i = 0; i < values.size(); ++i) {
        const T value = T(values[i]);
        std::memcpy(bytes.data() + i * sizeof(T), &value, sizeof(T));
    }
    return bytes;
}

// A class without a case is written as double, here and in dataTypeOf() alike. A fixture of a new
// class therefore needs a case in both functions.
std::vector<char> bytesOf(const std::vector<double>& values, matio_classes type) {
    switch (type) {
    case MAT_C_SINGLE:
        return bytesAs<float>(values);
    case MAT_C_INT8:
        return bytesAs<std::int8_t>(values);
    case MAT_C_UINT8:
        return bytesAs<std::uint8_t>(values);
    case MAT_C_INT16:
        return bytesAs<std::int16_t>(values);
    case MAT_C_UINT32:
        return bytesAs<std::uint32_t>(values);
    case MAT_C_INT64:
        return bytesAs<std::int64_t>(values);
    default:
        return bytesAs<double>(values);
    }
}

// Has to name the same width as bytesOf() for each class: libmatio takes the size of an element
// from this type, and a wider one would make it read past the end of the buffer.
matio_types dataTypeOf(matio_classes type) {
    switch (type) {
    case MAT_C_SINGLE:
        return MAT_T_SINGLE;
    case MAT_C_INT8:
        return MAT_T_INT8;
    case MAT_C_UINT8:
        return MAT_T_UINT8;
    case MAT_C_INT16:
        return MAT_T_INT16;
    case MAT_C_UINT32:
        return MAT_T_UINT32;
    case MAT_C_INT64:
        return MAT_T_INT64;
    default:
        return MAT_T_DOUBLE;
    }
}

// Without the flag that forbids copying, libmatio copies the data, so the address of a local
// variable will do.
matvar_t* scalar(const char* name) {
    std::size_t dims[2] = {1, 1};
    double one = 1;
    return Mat_VarCreate(name, MAT_C_DOUBLE, MAT_T_DOUBLE, 2, dims, &one, 0);
}

// Builds the variable in memory and leaves its release to the caller. The data buffers are local
// to each case, which works because libmatio copies them when the options do not forbid it.
matvar_t* created(const Variable& variable) {
    std::vector<std::size_t> dims = variable.dims;
    const char* name = variable.name.c_str();
    switch (variable.kind) {
    case Variable::Numbers:
    case Variable::Logical: {
        // A variable of 0 × 0 has no bytes, and a null pointer is passed for it in place of
        // whatever address an empty vector reports.
        std::vector<char> bytes = bytesOf(variable.values, variable.type);
        return Mat_VarCreate(name, variable.type, dataTypeOf(variable.type), int(dims.size()), dims.data(),
                             bytes.empty() ? nullptr : bytes.data(),
                             variable.kind == Variable::Logical ? MAT_F_LOGICAL : 0);
    }
    case Variable::Complex: {
        // A complex variable takes two separate arrays of equal length; each imaginary part is 1,
        // so the variable is truly complex and not just flagged so.
        std::vector<double> real = variable.values;
        std::vector<double> imaginary(real.size(), 1);
        mat_complex_split_t parts{real.data(), imaginary.data()};
        return Mat_VarCreate(name, MAT_C_DOUBLE, MAT_T_DOUBLE, 2, dims.data(), &parts, MAT_F_COMPLEX);
    }
    case Variable::Sparse: {
        // Compressed columns: the starts 0, 1, 2 give each of the two columns one entry, and both
        // entries lie in row 0. The starts number one more than the columns, hence the 3 below,
        // and the values must hold two numbers.
        std::vector<mat_uint32_t> rowsOf{0, 0};
        std::vector<mat_uint32_t> columnStarts{0, 1, 2};
        std::vector<double> values = variable.values;
        mat_sparse_t sparse{2, rowsOf.data(), 2, columnStarts.data(), 3, 2, values.data()};
        return Mat_VarCreate(name, MAT_C_SPARSE, MAT_T_DOUBLE, 2, dims.data(), &sparse, 0);
    }
    case Variable::Struct: {
        std::size_t one[2] = {1, 1};
        // The null pointer ends the list of field names.
        const char* fields[] = {"a", nullptr};
        matvar_t* record = Mat_VarCreateStruct2(name, 2, one, fields);
        // The record takes over the field, so freeing the record frees the scalar with it. The
        // same goes for the cell array below.
        Mat_VarSetStructFieldByName(record, "a", 0, scalar("a"));
        return record;
    }
    case Variable::Cell: {
        std::size_t one[2] = {1, 1};
        matvar_t* cell = Mat_VarCreate(name, MAT_C_CELL, MAT_T_CELL, 2, one, nullptr, 0);
        Mat_VarSetCell(cell, 0, scalar("a"));
        return cell;
    }
    case Variable::Text: {
        char text[] = "ab";
        return Mat_VarCreate(name, MAT_C_CHAR, MAT_T_UTF8, 2, dims.data(), text, 0);
    }
    }
    // Reached just for a value outside the enumeration; writeMat() counts the null pointer as a
    // failed write.
    return nullptr;
}

// "v5", "v5 compressed", "v7.3", "v4"
bool writeMat(const QString& path, const QString& version, const Variables& variables) {
    // Any text other than "v7.3" and "v4" gives a v5 file, so "v5 compressed" differs from "v5" in
    // the compression alone.
    const mat_ft type = version == "v7.3" ? MAT_FT_MAT73 : version == "v4" ? MAT_FT_MAT4 : MAT_FT_MAT5;
    const matio_compression compression =
        version.endsWith("compressed") ? MAT_COMPRESSION_ZLIB : MAT_COMPRESSION_NONE;
    // refused_data() writes to one path again and again, so each file has to start from nothing.
    QFile::remove(path);
    mat_t* mat = Mat_CreateVer(nameOf(path).c_str(), nullptr, type);
    if (!mat)
        return false;
    bool written = true;
    for (const Variable& variable : variables) {
        matvar_t* created_ = created(variable);
        // After the first failure nothing more is written, but the remaining variables are still
        // created and freed, and the file is still closed.
        written = written && created_ && Mat_VarWrite(mat, created_, compression) == 0;
        Mat_VarFree(created_);
    }
    // The close comes first in the condition: the other way round, a failed write would skip it
    // and leave the file open. Its result counts as well, as data may not reach the file until
    // then.
    return Mat_Close(mat) == 0 && written;
}

// Gives the refusal's message, or "loaded" if there was none, so a file accepted by mistake shows
// up as a plain text mismatch. A limit of 0 leaves loadMatFile() to its default.
QString loadFailure(const QString& path, const std::string& variable = {}, std::uint64_t largestBytes = 0) {
    try {
        largestBytes ? loadMatFile(nameOf(path), variable, SeveralSignals::Refused, largestBytes)
                     : loadMatFile(nameOf(path), variable);
    } catch (const LoadError& error) {
        return QString::fromUtf8(error.what());
    }
    return QStringLiteral("loaded");
}

} // namespace

// Lets a list of variables be a test column. It has to stand at global scope, outside the unnamed
// namespace, because it specializes a template of Qt's.
Q_DECLARE_METATYPE(Variables)

void TestMatFile::looksLikeMat_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("mat");

    QTest::newRow("v5, as libmatio writes it")
        << QByteArray("MATLAB 5.0 MAT-file, Platform: x86_64-pc-linux-gnu, Created by: libmatio") << true;
    QTest::newRow("v5, as scipy writes it") << QByteArray("MATLAB 5.0 MAT-file Platform: posix") << true;
    QTest::newRow("v7.3") << QByteArray("MATLAB 7.3 MAT-file, Platform: GLNXA64, HDF5 schema 1.00 .") << true;
    QTest::newRow("v5, just the words") << QByteArray("MATLAB 5.0 MAT-file") << true;
    // A damaged byte in the words leaves the version and byte order that end the header.
    const QByteArray words = QByteArray("MATLAB 5.0 MAT-fiXe, Platform: posix").leftJustified(116, ' ');
    // 116 bytes of text, 8 more and the last 4 make up the 128 bytes of a full header. The lengths
    // are passed explicitly because these literals contain zero bytes, at which QByteArray would
    // otherwise stop.
    QTest::newRow("v5, its words damaged") << words + QByteArray(8, '\0') + QByteArray("\0\x01IM", 4) << true;
    QTest::newRow("v7.3, its words damaged, big-endian")
        << words + QByteArray(8, '\0') + QByteArray("\x02\0MI", 4) << true;
    QTest::newRow("128 bytes of text") << QByteArray(128, 'x') << false;
    // The same four bytes as above, but at the start of a short head instead of at offset 124,
    // where a header keeps them.
    QTest::newRow("text with a version's bytes short of 128") << QByteArray("\0\x01IM", 4) << false;
    QTest::newRow("cut before the words end") << QByteArray("MATLAB 5.0 MAT-fil") << false;
    QTest::newRow("another version") << QByteArray("MATLAB 4.0 MAT-file") << false;
    QTest::newRow("lower case") << QByteArray("matlab 5.0 mat-file") << false;
    QTest::newRow("v4 (no header text)") << QByteArray("\0\0\0\0\x03\0\0\0\x02\0\0\0", 12) << false;
    QTest::newRow("WAV") << QByteArray("RIFF\x24\x08\0\0WAVE", 12) << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestMatFile::looksLikeMat() {
    QFETCH(QByteArray, head);
    QFETCH(bool, mat);
    // The leading colons reach the free function, which the slot of the same name hides. The view
    // gets an explicit size because some heads contain zero bytes.
    QCOMPARE(::looksLikeMat(std::string_view(head.constData(), std::size_t(head.size()))), mat);
}

void TestMatFile::roundTrips_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<Variables>("variables"); // the first is played
    QTest::addColumn<QString>("note");
    QTest::addColumn<double>("step"); // of an even time axis; 0 for none, -1 for an uneven one

    const std::vector<double> uneven{0, 0.001, 0.003, 0.0035, 0.01};
    for (const QString version : {"v5", "v5 compressed", "v7.3"}) {
        const QString mat = version == "v7.3" ? "MAT v7.3" : "MAT v5";
        // Returns the row itself, so the columns can be streamed into it. The version in front
        // keeps the names distinct across the three passes.
        const auto row = [&](const char* name) -> QTestData& {
            return QTest::addRow("%s, %s", qPrintable(version), name);
        };
        row("doubles, 2 channels, time from t")
            << version << Variables{matrix("x", 1000, 2), vector("t", evenTimes(1000, 0.001))}
            << mat + ", 'x' 1,000 × 2, time from 't'" << 0.001;
        row("singles, 8 channels") << version << Variables{matrix("x", 300, 8, MAT_C_SINGLE)}
                                   << mat + ", 'x' 300 × 8" << 0.0;
        // A row vector plays as one channel of 500 samples, yet the note gives the shape the file
        // has.
        row("int16 row vector") << version << Variables{matrix("y", 1, 500, MAT_C_INT16)}
                                << mat + ", 'y' 1 × 500" << 0.0;
        row("uint8, time as a column")
            << version
            << Variables{matrix("x", 50, 3, MAT_C_UINT8),
                         Variable{"time", {50, 1}, MAT_C_DOUBLE, evenTimes(50, 0.5)}}
            << mat + ", 'x' 50 × 3, time from 'time'" << 0.5;
        // A matrix of one row holds n = c, so this 't' is 0, 1, 2, 3: an even axis with a step of
        // 1, stored as integers.
        row("int64 and uint32") << version
                                << Variables{matrix("a", 4, 2, MAT_C_INT64), matrix("t", 1, 4, MAT_C_UINT32)}
                                << mat + ", 'a' 4 × 2, time from 't'" << 1.0;
        row("uneven time") << version << Variables{matrix("x", 5, 1), vector("t", uneven)}
                           << mat + ", 'x' 5 × 1, time from 't'" << -1.0;
        // The repeated 2 makes the axis unusable. The load still succeeds, without a time axis,
        // and the note tells why; the next row does the same for a wrong length.
        row("time that does not increase")
            << version << Variables{matrix("x", 5, 2), vector("t", {0, 1, 2, 2, 3})}
            << mat + ", 'x' 5 × 2; 't' does not increase; rows played one per sample" << 0.0;
        row("time of another length")
            << version << Variables{matrix("x", 1000, 2), vector("t", evenTimes(10, 1))}
            << mat + ", 'x' 1,000 × 2; 't' has 10 values for 1,000 rows; rows played "
                     "one per sample"
            << 0.0;
    }
    // The values run from 0 to 16, not just 0 and 1, so roundTrips() expects the stored numbers
    // back unchanged.
    Variable logical = matrix("flags", 6, 2, MAT_C_UINT8);
    logical.kind = Variable::Logical;
    QTest::newRow("v5, logical") << "v5" << Variables{logical} << "MAT v5, 'flags' 6 × 2" << 0.0;
    QTest::newRow("v7.3, logical") << "v7.3" << Variables{logical} << "MAT v7.3, 'flags' 6 × 2" << 0.0;
}

void TestMatFile::roundTrips() {
    QFETCH(QString, version);
    QFETCH(Variables, variables);
    QFETCH(QString, note);
    QFETCH(double, step);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("data.mat");
    QVERIFY(writeMat(path, version, variables));

    const LoadedTable table = loadMatFile(nameOf(path));
    const Variable& played = variables.front();
    // A 1 × n variable is loaded as n rows of one column, so its dimensions swap places. With one
    // column, the lookup c * rows + r below still fits.
    const bool rowVector = played.dims[0] == 1;
    const std::size_t rows = rowVector ? played.dims[1] : played.dims[0];
    const std::size_t columns = rowVector ? 1 : played.dims[1];
    QCOMPARE(table.rowCount(), rows);
    QCOMPARE(table.columnCount(), int(columns));
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < columns; ++c)
            QCOMPARE(table.value(r, int(c)), played.values[c * rows + r]);
    QCOMPARE(QString::fromStdString(table.sourceNote()), note);
    // File columns count from 1 and table columns from 0, so the last table column of two, index
    // 1, is file column 2.
    QCOMPARE(table.fileColumn(int(columns) - 1), int(columns));
    if (step == 0) {
        QVERIFY(!table.timeAxis());
    } else {
        QVERIFY(table.timeAxis());
        QCOMPARE(table.timeAxis()->size(), rows);
        // A step of -1 in the test row thus demands an uneven axis, whose times are then compared
        // one by one with the second variable, the fixture's time vector.
        QCOMPARE(table.timeAxis()->isEven(), step > 0);
        if (step > 0)
            QCOMPARE(table.timeAxis()->smallestStep(), step);
        else
            QCOMPARE(std::vector<double>(table.timeAxis()->times().begin(), table.timeAxis()->times().end()),
                     variables[1].values);
    }
}

void TestMatFile::writtenWithH5py_data() {
    QTest::addColumn<QString>("python"); // calls savemat73(path, …)
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("outcome"); // the source note, or the reason it is refused
    QTest::addColumn<double>("last");     // the value in the last row and column

    // 1,000 × 2 with each value its own, a 3 × 2 int16 and a 2 × 2 logical; in name order.
    const QString three = "{'x': np.arange(2000).reshape(1000, 2) * 0.25, 'i': np.arange(6, dtype=np.int16)"
                          ".reshape(3, 2), 'f': np.array([[True, False], [False, True]])}";
    // The last value of each variable shows that the whole of it was read in the right order: 1999
    // × 0.25 for 'x', 5 for 'i' and True, read as 1, for 'f'.
    for (const char* classes : {"text", "bytes", "matlab"}) {
        const QString python = QStringLiteral("savemat73(path, %1, '%2')\n").arg(three, classes);
        QTest::addRow("class as %s, doubles", classes) << python << "x"
                                                       << "MAT v7.3, 'x' 1,000 × 2" << 1999 * 0.25;
        QTest::addRow("class as %s, int16", classes) << python << "i"
                                                     << "MAT v7.3, 'i' 3 × 2" << 5.0;
        QTest::addRow("class as %s, logical", classes) << python << "f"
                                                       << "MAT v7.3, 'f' 2 × 2" << 1.0;
    }
    // One-dimensional arrays: each is taken as a column, so 'y' counts as 5 × 1 and runs from -2
    // to 2. 't' supplies the times and leaves 'y' as the one variable to play.
    QTest::newRow("a list and its time, each a list as h5py writes it")
        << "savemat73(path, {'t': np.arange(5) * 0.5, 'y': np.arange(5) - 2.0})\n"
        << ""
        << "MAT v7.3, 'y' 5 × 1, time from 't'" << 2.0;
    QTest::newRow("no class") << "savemat73(path, {'x': np.ones((3, 2))}, 'none')\n"
                              << ""
                              << "no variable to play: 'x' has no class" << 0.0;
    QTest::newRow("a class that is a number")
        << "savemat73(path, {'x': np.ones((3, 2))}, 'number')\n"
        << "x"
        << "'x' cannot be played: it has a class that cannot be read" << 0.0;
}

// What libmatio cannot read: a class as h5py writes text (libmatio then lists no variable after
// it) or bytes (libmatio reads "doubl").
void TestMatFile::writtenWithH5py() {
    QFETCH(QString, python);
    QFETCH(QString, asked);
    QFETCH(QString, outcome);
    QFETCH(double, last);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("data.mat");
    // The script is put together from the imports, the writer's text and the row's own call, and
    // it receives the path as its first argument. It needs numpy as well as h5py in the system's
    // Python.
    const Finished written = runProgram(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sys\nimport numpy as np\npath = sys.argv[1]\n") + h5pyMatWriter() + python,
         path});
    // The script's error output becomes the failure message, so a missing Python module shows up
    // by name.
    QVERIFY2(written.status == 0, written.err.constData());

    // A file wrongly loaded would put its source note against the expected refusal, and one
    // wrongly refused its message against the expected note, so either mistake fails the
    // comparison.
    try {
        const LoadedTable table = loadMatFile(nameOf(path), asked.toStdString());
        QCOMPARE(QString::fromStdString(table.sourceNote()), outcome);
        QCOMPARE(table.value(table.rowCount() - 1, table.columnCount() - 1), last);
    } catch (const LoadError& error) {
        QCOMPARE(QString::fromUtf8(error.what()), outcome);
    }
}

void TestMatFile::choosing_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<Variables>("variables");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("outcome"); // the source note, or the reason it is refused

    const Variable x = matrix("x", 3, 2);
    const Variable y = matrix("y", 3, 1, MAT_C_INT16);
    const Variable z = matrix("z", 1, 4);
    const Variable t = vector("t", {0, 1, 2});
    const Variable s = other("s", Variable::Struct);
    const Variable c = other("c", Variable::Cell);
    const Variable text = other("txt", Variable::Text);
    Variable complex = matrix("w", 2, 1);
    complex.kind = Variable::Complex;
    Variable sparse = matrix("sp", 2, 2);
    sparse.kind = Variable::Sparse;
    // created() stores two entries for a sparse variable, so these replace the four values that
    // matrix() filled in.
    sparse.values = {1, 2};
    const Variable empty{"e", {0, 0}, MAT_C_DOUBLE, {}};
    const Variable cube = matrix("cube", 2, 2);
    Variable cube3 = cube;
    // The same four values as 2 × 1 × 2: the count still fits the dimensions, so the number of
    // dimensions is the one reason to refuse it.
    cube3.dims = {2, 1, 2};

    for (const QString version : {"v5", "v7.3"}) {
        const QString mat = version == "v7.3" ? "MAT v7.3" : "MAT v5";
        const auto row = [&](const char* name) -> QTestData& {
            return QTest::addRow("%s, %s", qPrintable(version), name);
        };
        row("several, none asked") << version << Variables{x, y, z} << ""
                                   << "the file holds 3 variables (x, y, z): choose one";
        row("several, one asked") << version << Variables{x, y, z} << "y" << mat + ", 'y' 3 × 1";
        // 't' serves as the time axis and does not count as a choice, so 'x' is taken without
        // asking even though 't' comes first in the file.
        row("one beside its time") << version << Variables{t, x} << "" << mat + ", 'x' 3 × 2, time from 't'";
        row("two beside a time") << version << Variables{t, x, y} << ""
                                 << "the file holds 2 variables (x, y): choose one";
        // With nothing else to play, the time vector is itself the signal, and it is so too when
        // asked for by name.
        row("a time vector alone") << version << Variables{t} << "" << mat + ", 't' 1 × 3";
        row("the time vector asked") << version << Variables{t, x} << "t" << mat + ", 't' 1 × 3";
        row("beside a struct, a cell and text")
            << version << Variables{s, c, text, x} << "" << mat + ", 'x' 3 × 2";
        // The list in the message leaves out the struct 's', since asking for that would fail as
        // well.
        row("absent") << version << Variables{x, y, s} << "q"
                      << "no variable 'q' to play (x, y)";
        row("asked, a struct") << version << Variables{x, s} << "s"
                               << "'s' cannot be played: it is a struct";
        row("asked, complex") << version << Variables{x, complex} << "w"
                              << "'w' cannot be played: it is complex";
        row("asked, sparse") << version << Variables{x, sparse} << "sp"
                             << "'sp' cannot be played: it is sparse";
        row("asked, empty") << version << Variables{x, empty} << "e"
                            << "'e' cannot be played: it is empty";
        row("asked, 3 dimensions") << version << Variables{x, cube3} << "cube"
                                   << "'cube' cannot be played: it has 3 dimensions";
        // Written in name order, the order in which v7.3 files list their variables, so one
        // expected text serves both versions.
        row("nothing to play") << version << Variables{c, s, text} << ""
                               << "no variable to play: 'c' is a cell array, 's' is a struct, 'txt' is text";
        row("no variables") << version << Variables{} << ""
                            << "the file holds no variables";
        row("9 columns") << version << Variables{matrix("wide", 3, 9)} << ""
                         << "'wide' has 9 columns; the board plays at most 8";
        row("infinite") << version << Variables{vector("x", {1, 2, INFINITY})} << ""
                        << "value 3 of 'x' is infinite";
        // The values go column after column, so the fourth of four lies in row 2, column 2. Rows
        // and columns are counted from 1 in the message.
        row("infinite in a matrix") << version
                                    << Variables{Variable{"m", {2, 2}, MAT_C_DOUBLE, {1, 2, 3, -INFINITY}}}
                                    << ""
                                    << "the value in row 2, column 2 of 'm' is infinite";
        // Unlike an infinity, a NaN does not stop the load; it stays in the table, and choosing()
        // looks for it in the second row.
        row("NaN, held") << version << Variables{vector("x", {1, NAN, 3})} << "" << mat + ", 'x' 1 × 3";
    }
}

void TestMatFile::choosing() {
    QFETCH(QString, version);
    QFETCH(Variables, variables);
    QFETCH(QString, asked);
    QFETCH(QString, outcome);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("data.mat");
    QVERIFY(writeMat(path, version, variables));

    try {
        const LoadedTable table = loadMatFile(nameOf(path), asked.toStdString());
        QCOMPARE(QString::fromStdString(table.sourceNote()), outcome);
        // This text occurs in the outcome of the NaN row alone, so the check for a NaN runs for
        // that row and no other.
        if (outcome.contains("'x' 1 × 3"))
            QVERIFY(std::isnan(table.value(1, 0)));
    } catch (const LoadError& error) {
        QCOMPARE(QString::fromUtf8(error.what()), outcome);
    }
}

void TestMatFile::timeVectorNeverPlays_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<Variables>("variables");
    QTest::addColumn<QString>("script");      // the load line of --play, or why it refuses
    QTest::addColumn<QStringList>("offered"); // the window's Variable box
    QTest::addColumn<QString>("window");      // the load line as the window loads

    const Variable v = matrix("v", 20, 1);
    const Variable w = matrix("w", 20, 2);
    const Variable note = other("note", Variable::Text);
    for (const QString version : {"v5", "v7.3"}) {
        const QString mat = version == "v7.3" ? "MAT v7.3" : "MAT v5";
        for (const char* name : {"t", "time"}) {
            for (const bool row : {false, true}) {
                // First in the file, as a dictionary of time and volts is saved.
                Variable time = vector(name, evenTimes(20, 0.001));
                // The vector starts out as 1 × 20; swapping the dimensions suffices for a column,
                // as the values lie in the same order in both shapes.
                if (!row)
                    time.dims = {20, 1};
                const QString played =
                    "data.mat - 20 Rows (" + mat + ", 'v' 20 × 1, time from '" + name + "')";
                const auto addRow = [&](const char* what) -> QTestData& {
                    return QTest::addRow("%s, %s as a %s vector, %s", qPrintable(version), name,
                                         row ? "row" : "column", what);
                };
                // With a single signal there is nothing to choose, so the script and the window
                // give the same load line.
                addRow("one signal") << version << Variables{time, v} << played << QStringList{"v"} << played;
                // Here the two differ: the script refuses to choose, while the window plays the
                // first signal and names the other. The time vector is not named as left out,
                // because it is in use.
                addRow("two signals")
                    << version << Variables{time, v, w} << "the file holds 2 variables (v, w): choose one"
                    << QStringList{"v", "w"} << played + ". Not played: variable 'w'.";
                // The text variable is named as not played but is not offered, so the two lists
                // differ by more than the signal being played.
                addRow("two signals and text")
                    << version << Variables{note, time, v, w}
                    << "the file holds 2 variables (v, w): choose one" << QStringList{"v", "w"}
                    << played + ". Not played: variables 'note', 'w'.";
            }
        }
    }
}

// One rule for the script and the window: a time vector is never the signal taken or offered, and
// every other variable not played is named on the load line.
void TestMatFile::timeVectorNeverPlays() {
    QFETCH(QString, version);
    QFETCH(Variables, variables);
    QFETCH(QString, script);
    QFETCH(QStringList, offered);
    QFETCH(QString, window);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("data.mat");
    QVERIFY(writeMat(path, version, variables));

    try {
        QCOMPARE(loadedReport(path, loadMatFile(nameOf(path)), {}), script);
    } catch (const LoadError& error) {
        QCOMPARE(QString::fromUtf8(error.what()), script);
    }

    // Objects are destroyed in reverse order, so the spies go before the session they watch, and
    // the session before the board it was given.
    RecordingBoard board;
    PlayerSession session(board);
    QSignalSpy loaded(&session, &PlayerSession::loaded);
    QSignalSpy failed(&session, &PlayerSession::loadFailed);
    FileChoices choices;
    // Tells the session to take the first of several signals, where the plain loadMatFile() above
    // refuses to choose.
    choices.firstOfSeveralVariables = true;
    session.load(path, choices, {});
    // Waiting for either signal ends the wait on a failed load too, instead of running into the
    // timeout; the next line then tells which one came.
    QTRY_COMPARE(loaded.size() + failed.size(), 1);
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(session.fileVariables(), offered);
    QCOMPARE(session.loadReport(), window);
    // The last row of 'v' is 57 × 0.25 - 10 = 4.25, while the time vector would give 0.019 there.
    QCOMPARE(session.table()->value(19, 0), valueAt(19, 0, MAT_C_DOUBLE)); // 'v', not the time
}

void TestMatFile::variableList_data() {
    QTest::addColumn<QString>("version");
    for (const char* version : {"v5", "v5 compressed", "v7.3"})
        QTest::newRow(version) << version;
}

void TestMatFile::variableList() {
    QFETCH(QString, version);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("data.mat");
    // In name order, as v7.3 files list them.
    QVERIFY(writeMat(path, version,
                     {matrix("a", 3, 2), other("b", Variable::Struct), matrix("c", 1, 5, MAT_C_INT16),
                      other("d", Variable::Text), vector("t", {0, 1, 2})}));

    // The time vector is none of them.
    const std::vector<MatVariable> variables = matVariables(nameOf(path));
    QCOMPARE(variables.size(), std::size_t(2));
    // The struct, the text and the time vector are left out. 'c' keeps the file's 1 × 5 here,
    // although loading it would give five rows of one column.
    const std::vector<std::tuple<std::string, std::size_t, std::size_t>> expected{{"a", 3, 2}, {"c", 1, 5}};
    for (std::size_t i = 0; i < expected.size(); ++i)
        QCOMPARE(std::tie(variables[i].name, variables[i].rows, variables[i].columns), expected[i]);
}

void TestMatFile::refused_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<quint64>("largestBytes"); // 0: the machine's
    QTest::addColumn<QString>("reason");       // of loading 'x'
    QTest::addColumn<bool>("unlisted");        // the list of variables is refused too

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString written = dir.filePath("written.mat");
    // Each call overwrites the same file and returns its bytes, so the rows hold their content
    // themselves and do not need the directory once this function ends.
    const auto mat = [&](const QString& version, const Variables& variables) {
        return writeMat(written, version, variables) ? contentOf(written) : QByteArray("unwritten");
    };
    const Variables twoMatrices{matrix("x", 1000, 2), matrix("y", 200, 3)};
    const QByteArray v5 = mat("v5", twoMatrices);
    const QByteArray v5z = mat("v5 compressed", twoMatrices);
    const QByteArray v73 = mat("v7.3", twoMatrices);
    const quint64 unlimited = 0;

    // The values of 'x' take bytes 184 to 16,184, so three cuts fall within them and the one at
    // 16,200 in the header of 'y'. The compressed file is cut at an eighth of each length, 25 to
    // 2,025; the first two of these fall inside the 128-byte header.
    for (const int cut : {200, 1000, 16000, 16200}) {
        QTest::addRow("v5 cut at %d", cut) << v5.left(cut) << unlimited << "the file is truncated" << true;
        QTest::addRow("v5 compressed cut at %d", cut / 8)
            << v5z.left(cut / 8) << unlimited << "the file is truncated" << true;
    }
    QTest::newRow("v5 cut 1 byte short") << v5.chopped(1) << unlimited << "the file is truncated" << true;
    QTest::newRow("v5 header cut") << v5.left(100) << unlimited << "the file is truncated" << true;
    // A header with nothing after it is a whole file without variables, so the complaint is about
    // the missing 'x' and not about the file.
    QTest::newRow("v5 header alone") << v5.left(128) << unlimited << "no variable 'x' to play" << false;
    // Each cut leaves the 128-byte header whole, so the file is still recognized as v7.3 and fails
    // in the HDF5 part behind it.
    for (const int cut : {600, 4000, 10000})
        QTest::addRow("v7.3 cut at %d", cut)
            << v73.left(cut) << unlimited << "damaged MAT v7.3 file: its HDF5 structure cannot be read"
            << true;
    QTest::newRow("v7.3 cut 1 byte short")
        << v73.chopped(1) << unlimited << "damaged MAT v7.3 file: its HDF5 structure cannot be read" << true;

    // The first variable's dimensions follow the header, its tag, and its flags.
    constexpr int rowsAt = 128 + 8 + 16 + 8;
    QByteArray huge = mat("v5", {matrix("x", 3, 2)});
    // Overwrites the row count, a little-endian 32-bit integer at byte 160, with 2,147,483,647.
    // The rest stays as written for 3 rows, so the claim no longer fits the bytes that follow.
    huge.replace(rowsAt, 4, QByteArray("\xff\xff\xff\x7f", 4));
    QTest::newRow("v5 claiming 2^31 rows")
        << huge << unlimited << "damaged MAT v5 file: 'x' claims 2,147,483,647 × 2 values" << false;
    huge.replace(rowsAt, 4, QByteArray("\x40\x42\x0f\x00", 4));
    QTest::newRow("v5 claiming a million rows")
        << huge << unlimited << "damaged MAT v5 file: 'x' claims 1,000,000 × 2 values" << false;
    // What libmatio would allocate gigabytes for, and fill.
    QByteArray longDims = mat("v5", {matrix("x", 3, 2)});
    // The four bytes before the dimensions give the length of their list. With 0xff as the highest
    // byte the length is 0xff000008, about 4.3 billion bytes instead of 8.
    longDims.replace(rowsAt - 4, 4, QByteArray("\x08\0\0\xff", 4));
    QTest::newRow("v5, a list of dimensions claiming 4 GB")
        << longDims << unlimited << "damaged MAT v5 file: the header of variable 1 cannot be read" << true;
    QByteArray longName = mat("v5", {matrix("x", 3, 2)});
    constexpr int nameAt = rowsAt + 8;
    // The 8 bytes that held both the tag and the one letter of the name become a full tag, with
    // 0xa6a6a6a6, about 2.8 billion, as the length of the name.
    longName.replace(nameAt, 8, QByteArray("\x01\0\0\0\xa6\xa6\xa6\xa6", 8));
    const QByteArray stream = qCompress(longName.mid(128)).mid(4); // without Qt's length in front
    // Rebuilds the file as a compressed one: the plain header, the tag of a compressed element,
    // four bytes kept free for its length, and then the stream. The length goes to offset 132,
    // behind the 128 header bytes and the 4 of the type.
    QByteArray wrapped = longName.left(128) + QByteArray("\x0f\0\0\0", 4);
    wrapped += QByteArray(4, '\0');
    qToLittleEndian<quint32>(quint32(stream.size()), wrapped.data() + 132);
    QTest::newRow("v5 compressed, a name claiming 2.8 GB")
        << wrapped + stream << unlimited << "damaged MAT v5 file: the header of variable 1 cannot be read"
        << true;
    QByteArray compressed = v5z;
    // An exclusive or with a nonzero value changes the byte whatever the compressor put there.
    // Byte 200 lies 64 bytes into the first variable's stream, which starts at 136.
    compressed[200] = char(compressed[200] ^ 0x5a);
    QTest::newRow("v5 compressed, a header damaged")
        << compressed << unlimited << "damaged MAT v5 file: variable 1 cannot be decompressed" << true;
    // Halfway through the first variable's compressed bytes, which follow its tag.
    compressed = v5z;
    // The stream's length stands at offset 132 and the stream starts at 136, so this is its
    // middle. The start still decompresses, which is why the message can give the name 'x'.
    const int dataAt = 128 + 8 + qFromLittleEndian<qint32>(compressed.constData() + 132) / 2;
    compressed[dataAt] = char(compressed[dataAt] ^ 0x5a);
    QTest::newRow("v5 compressed, data damaged")
        << compressed << unlimited << "damaged MAT v5 file: 'x' cannot be decompressed" << false;
    // The values of a 3 × 2 'x' follow its flags, dimensions and name (a name of 4 bytes or fewer
    // within its tag): their tag gives 48 bytes.
    QByteArray fewer = mat("v5", {matrix("x", 3, 2)});
    // Byte 180 holds the length of the values. 0x28 is 40 bytes, or five doubles, where 3 × 2
    // needs six.
    fewer.replace(rowsAt + 16 + 4, 4, QByteArray("\x28\0\0\0", 4));
    QTest::newRow("v5, fewer values than its dimensions")
        << fewer << unlimited << "damaged MAT v5 file: 'x' does not hold the 3 × 2 numbers its header gives"
        << false;
    // Three bytes cannot hold a tag, which takes eight, so the file is refused as cut off although
    // both of its variables are whole.
    QTest::newRow("v5, part of a tag after its variables")
        << v5 + QByteArray("\x0f\0\0", 3) << unlimited << "the file is truncated" << true;
    QByteArray version = v5;
    // The version starts at offset 124, after 116 bytes of text and 8 more. The words at the start
    // are intact, so the file still counts as a MAT file, but one of no known version.
    version[124] = 0x77;
    QTest::newRow("v5, an unknown version")
        << version << unlimited << "damaged MAT file: its header gives an unknown version" << true;

    // 1,000 × 2 doubles are 16,000 bytes, held as stored, as read and as doubles.
    QTest::newRow("beyond the size limit") << v5 << quint64(47'999) << "too large to load" << false;
    QTest::newRow("v4") << mat("v4", {matrix("x", 3, 2)}) << unlimited << "not a MAT file (v5 or v7.3)"
                        << true;
    QTest::newRow("a text table") << QByteArray("0.5\t1.25\n") << unlimited << "not a MAT file (v5 or v7.3)"
                                  << true;
    // The words at the start are enough for the file to be taken as a MAT file, so it is refused
    // for its version and not as a foreign format.
    QTest::newRow("header words, then garbage")
        << QByteArray("MATLAB 5.0 MAT-file") + QByteArray(500, '\xa5') << unlimited
        << "damaged MAT file: its header gives an unknown version" << true;
}

void TestMatFile::refused() {
    QFETCH(QByteArray, content);
    QFETCH(quint64, largestBytes);
    QFETCH(QString, reason);
    QFETCH(bool, unlisted);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("hostile.mat");
    QVERIFY(writeBytes(path, content));

    QCOMPARE(loadFailure(path, "x", largestBytes), reason);
    // When the column is false the listing is not tested at all, so such a row says nothing about
    // what matVariables() returns.
    if (unlisted)
        QVERIFY_THROWS_EXCEPTION(LoadError, matVariables(nameOf(path)));
}

void TestMatFile::unreadableRefused_data() {
    // The suffix must be the same one that unreadableRefused() passes to makeUnreadableFiles(), as
    // the rows name files which that call creates.
    addUnreadableFileRows(QStringLiteral(".mat"));
}

void TestMatFile::unreadableRefused() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(makeUnreadableFiles(dir, QStringLiteral(".mat")));
    // No variable is asked for, so the reason concerns the file itself; listing its variables has
    // to be refused as well.
    QCOMPARE(loadFailure(dir.filePath(name)), reason);
    QVERIFY_THROWS_EXCEPTION(LoadError, matVariables(nameOf(dir.filePath(name))));
}

// QTRY_COMPARE in timeVectorNeverPlays() processes events while it waits, and that needs the
// application object this macro creates.
QTEST_GUILESS_MAIN(TestMatFile)
#include "tst_matfile.moc"
