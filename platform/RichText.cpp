/*
 * Reads RTF in one pass over the text and writes it into a QTextDocument through a cursor. The
 * main loop hands braces, backslash sequences and plain characters to their own handlers. Braces
 * save and restore the formatting state, control words change it, and characters go where the
 * current destination sends them. Visible text gathers in a pending string, which has to be
 * flushed before the state changes, because a flush formats the whole string with the state of
 * that moment.
 */
#include "platform/RichText.h"

#include <algorithm>
#include <array>
#include <vector>

#include <QColor>
#include <QHash>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace platform {

// Byte 0x93 is entry 19 of the table, 0x201C, the left double quotation mark.
QChar fromCp1252(unsigned char byte) {
    // 0x80 to 0x9F differ from Latin-1; the five unassigned bytes keep their own code.
    static constexpr std::array<char16_t, 32> high = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    if (byte >= 0x80 && byte < 0xA0)
        return QChar(high[byte - 0x80]);
    return QChar(byte);
}

namespace {

// Deeper groups share their parent's state, so hostile nesting costs no memory.
constexpr std::size_t maxDepth = 256;
// Keeps every parameter, however many digits it has, inside int.
constexpr long long maxParameter = 1'000'000'000;
// Sizes are counted in half-points, so this is 12 points.
constexpr int defaultHalfPoints = 24;
// The largest size a writer can express (16-bit half-points).
constexpr int maxHalfPoints = 3276;

// Decides what a character does: join the text, spell a font name, end a colour entry or vanish.
enum class Destination { Text, FontTable, ColorTable, Skip };

// Everything that ends with the group that set it. An opening brace saves a copy and the matching
// closing brace brings it back, destination included.
struct State {
    Destination destination = Destination::Text;
    int font = -1; // -1: the document's default font
    int halfPoints = defaultHalfPoints;
    int color = -1; // -1: the view's own text colour
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Qt::Alignment alignment = Qt::AlignLeft;
    int unicodeSkip = 1;
};

struct Symbol {
    QStringView word;
    char16_t character;
};

constexpr std::array<Symbol, 15> symbols = {{
    {u"emdash", 0x2014},
    {u"endash", 0x2013},
    {u"emspace", 0x2003},
    {u"enspace", 0x2002},
    {u"qmspace", 0x2005},
    {u"bullet", 0x2022},
    {u"lquote", 0x2018},
    {u"rquote", 0x2019},
    {u"ldblquote", 0x201C},
    {u"rdblquote", 0x201D},
    {u"tab", u'\t'},
    {u"line", 0x2028},
    {u"zwj", 0x200D},
    {u"zwnj", 0x200C},
    {u"ltrmark", 0x200E},
}};

// Destinations whose content is never shown.
constexpr std::array<QStringView, 16> hiddenDestinations = {
    u"info",      u"stylesheet",        u"pict",    u"header",  u"headerl",  u"headerr", u"headerf",
    u"footer",    u"footerl",           u"footerr", u"footerf", u"footnote", u"object",  u"fldinst",
    u"listtable", u"listoverridetable",
};

// ASCII only, unlike QChar's own test, so an accented letter right after a control word ends the
// word.
bool isLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Returns -1 for anything that is not a hexadecimal digit.
int hexValue(QChar c) {
    if (isDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Unpaired surrogates from stray \u escapes become replacement characters.
void repairSurrogates(QString& text) {
    // A high surrogate followed by a low one is stepped over as a pair; any other surrogate is
    // replaced.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
}

// Holds the reading position, the saved group states and the tables for one pass over one input.
// An object is good for a single run, since the position and the tables are not reset.
class Reader final {
public:
    Reader(QTextDocument* document, const QString& input)
        : m_input(input)
        , m_cursor(document) {}

    void run() {
        const qsizetype size = m_input.size();
        while (m_pos < size && !m_ended) {
            const QChar c = m_input[m_pos++];
            switch (c.unicode()) {
            case u'{':
                openGroup();
                break;
            case u'}':
                closeGroup();
                break;
            case u'\\':
                readControl();
                break;
            // Line breaks in the source are only layout; paragraphs come from control words, or
            // from a backslash before the break.
            case u'\r':
            case u'\n':
                break;
            default:
                character(c);
            }
        }
        // Input may stop with groups still open; this writes the text they left pending.
        flush();
        m_cursor.setBlockFormat(blockFormat());
    }

private:
    void openGroup() {
        // Text read so far belongs to the outer state and is written before the group can change
        // it.
        flush();
        m_skip = 0;
        if (m_stack.size() >= maxDepth) {
            // Counts the groups opened without a saved state, so that their closing braces do not
            // pop the states of shallower groups.
            ++m_overflow;
            return;
        }
        m_stack.push_back(m_state);
    }

    void closeGroup() {
        // Must come before the state is restored, or the group's last text would take the outer
        // format.
        flush();
        m_skip = 0;
        if (m_overflow > 0) {
            --m_overflow;
            return;
        }
        // A closing brace without an open group changes nothing.
        if (m_stack.empty())
            return;
        m_state = m_stack.back();
        m_stack.pop_back();
        // The document is its outermost group; whatever follows it is not part of it.
        m_ended = m_stack.empty();
    }

    void readControl() {
        const qsizetype size = m_input.size();
        // A lone backslash at the end of the input is dropped.
        if (m_pos >= size)
            return;
        const QChar first = m_input[m_pos];
        if (!isLetter(first)) {
            ++m_pos;
            controlSymbol(first);
            return;
        }
        const qsizetype start = m_pos;
        while (m_pos < size && isLetter(m_input[m_pos]))
            ++m_pos;
        const QStringView word = QStringView(m_input).sliced(start, m_pos - start);
        bool negative = false;
        // The minus belongs to the number only when a digit follows; in \b-x the hyphen stays in
        // the input and becomes text.
        if (m_pos + 1 < size && m_input[m_pos] == u'-' && isDigit(m_input[m_pos + 1])) {
            negative = true;
            ++m_pos;
        }
        bool hasParameter = false;
        long long value = 0;
        while (m_pos < size && isDigit(m_input[m_pos])) {
            hasParameter = true;
            // Limiting after each digit also keeps the next multiplication far inside long long.
            value = std::min(value * 10 + (m_input[m_pos].unicode() - u'0'), maxParameter);
            ++m_pos;
        }
        // One space ends the word and is part of it; a second one is text.
        if (m_pos < size && m_input[m_pos] == u' ')
            ++m_pos;
        controlWord(word, hasParameter, static_cast<int>(negative ? -value : value));
    }

    void controlSymbol(QChar symbol) {
        switch (symbol.unicode()) {
        case u'\'':
            readHexCharacter();
            break;
        case u'{':
        case u'}':
        case u'\\':
            character(symbol);
            break;
        case u'~':
            character(QChar::Nbsp);
            break;
        case u'_':
            character(QChar(0x2011));
            break;
        case u'-':
            character(QChar(QChar::SoftHyphen));
            break;
        case u'*':
            // No optional destination is understood here, so every one is skipped.
            m_state.destination = Destination::Skip;
            break;
        case u'\r':
        case u'\n':
            paragraph();
            break;
        default:
            break;
        }
    }

    void readHexCharacter() {
        int byte = 0;
        for (int digits = 0; digits < 2; ++digits) {
            const int value = m_pos < m_input.size() ? hexValue(m_input[m_pos]) : -1;
            // Stops at the first character that is no hexadecimal digit and leaves it for the main
            // loop; no character is produced then.
            if (value < 0)
                return;
            // For \'93 this gives 9 * 16 + 3 = 147, which is 0x93.
            byte = byte * 16 + value;
            ++m_pos;
        }
        character(fromCp1252(static_cast<unsigned char>(byte)));
    }

    void controlWord(QStringView word, bool hasParameter, int parameter) {
        if (word == u"bin") {
            // Binary data may hold braces and backslashes; it is skipped wherever it stands.
            if (hasParameter && parameter > 0)
                m_pos += std::min<qsizetype>(parameter, m_input.size() - m_pos);
            return;
        }
        // Nothing but the group's closing brace ends a skipped destination, by restoring the state
        // saved before it.
        if (m_state.destination == Destination::Skip)
            return;
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        // Characters join the pending text, so that a surrogate pair from two \u stays whole.
        if (word == u"u") {
            unicodeCharacter(parameter);
            return;
        }
        const auto symbol =
            std::find_if(symbols.begin(), symbols.end(), [word](const Symbol& s) { return s.word == word; });
        if (symbol != symbols.end()) {
            character(QChar(symbol->character));
            return;
        }
        flush();
        // \b and \b1 switch bold on, \b0 switches it off.
        const bool on = !hasParameter || parameter != 0;
        if (word == u"par") {
            paragraph();
        } else if (word == u"pard") {
            // Resets the alignment only; font, size and colour go on.
            m_state.alignment = Qt::AlignLeft;
        } else if (word == u"plain") {
            const State plain;
            m_state.font = plain.font;
            m_state.halfPoints = plain.halfPoints;
            m_state.color = plain.color;
            m_state.bold = m_state.italic = m_state.underline = false;
        } else if (word == u"b") {
            m_state.bold = on;
        } else if (word == u"i") {
            m_state.italic = on;
        } else if (word == u"ul") {
            m_state.underline = on;
        } else if (word == u"ulnone") {
            m_state.underline = false;
        } else if (word == u"f") {
            // In text this chooses a font; inside the font table it gives the number under which
            // the next name is stored.
            m_state.font = hasParameter ? parameter : -1;
        } else if (word == u"deff") {
            m_defaultFont = parameter;
        } else if (word == u"fs") {
            // \fs28 means 14 points; zero, a negative or a missing number gives the default size.
            m_state.halfPoints = parameter > 0 ? std::min(parameter, maxHalfPoints) : defaultHalfPoints;
        } else if (word == u"cf") {
            m_state.color = parameter;
        } else if (word == u"ql") {
            m_state.alignment = Qt::AlignLeft;
        } else if (word == u"qc") {
            m_state.alignment = Qt::AlignHCenter;
        } else if (word == u"qr") {
            m_state.alignment = Qt::AlignRight;
        } else if (word == u"qj") {
            m_state.alignment = Qt::AlignJustify;
        } else if (word == u"uc") {
            m_state.unicodeSkip = std::clamp(parameter, 0, 8);
        } else if (word == u"red" || word == u"green" || word == u"blue") {
            colorComponent(word, parameter);
        } else if (word == u"fonttbl") {
            // Lasts until the group closes, when the saved state brings back the earlier
            // destination.
            m_state.destination = Destination::FontTable;
        } else if (word == u"colortbl") {
            m_state.destination = Destination::ColorTable;
        } else if (std::find(hiddenDestinations.begin(), hiddenDestinations.end(), word) !=
                   hiddenDestinations.end()) {
            m_state.destination = Destination::Skip;
        }
    }

    void unicodeCharacter(int code) {
        // Codes above 32767 are written as negative 16-bit numbers: -4051 becomes 65536 - 4051 =
        // 61485.
        if (code < 0)
            code += 0x10000;
        if (code > 0 && code <= 0xFFFF)
            character(QChar(static_cast<char16_t>(code)));
        // The writer's stand-in characters for readers without Unicode follow.
        m_skip = m_state.unicodeSkip;
    }

    void colorComponent(QStringView word, int value) {
        if (m_state.destination != Destination::ColorTable)
            return;
        const int component = std::clamp(value, 0, 255);
        if (word == u"red")
            m_red = component;
        else if (word == u"green")
            m_green = component;
        else
            m_blue = component;
        // Tells an explicit black, with all three components zero, from an entry that names no
        // colour.
        m_colorGiven = true;
    }

    void character(QChar c) {
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        switch (m_state.destination) {
        case Destination::Text:
            // Control characters other than the tab are left out of the text.
            if (c.unicode() >= 0x20 || c == u'\t')
                m_pending.append(c);
            break;
        case Destination::FontTable:
            if (c == u';') {
                // The semicolon completes a name: {\f0 Arial;} stores "Arial" under 0.
                m_fonts.insert(m_state.font, m_fontName.trimmed());
                m_fontName.clear();
            } else {
                m_fontName.append(c);
            }
            break;
        case Destination::ColorTable:
            // An entry's position is its number. In \colortbl;\red255\green0\blue0; the first
            // semicolon ends entry 0, without a colour, and \cf1 means red.
            if (c == u';') {
                // An entry without components stands for the view's own colour.
                m_colors.push_back(m_colorGiven ? QColor(m_red, m_green, m_blue) : QColor());
                m_red = m_green = m_blue = 0;
                m_colorGiven = false;
            }
            break;
        case Destination::Skip:
            break;
        }
    }

    void paragraph() {
        // Paragraph words inside tables or skipped groups must not break the visible text.
        if (m_state.destination != Destination::Text)
            return;
        flush();
        // The alignment in force at the end of a paragraph applies to all of it, and the next
        // paragraph starts with the same.
        m_cursor.setBlockFormat(blockFormat());
        m_cursor.insertBlock(blockFormat(), charFormat());
    }

    void flush() {
        if (m_pending.isEmpty())
            return;
        // Runs on the whole pending string, when both halves of a pair have had the chance to
        // arrive.
        repairSurrogates(m_pending);
        const QTextCharFormat format = charFormat();
        // A length of one is just the block's separator, so the block is still empty and takes the
        // format of its first text.
        if (m_cursor.block().length() == 1)
            m_cursor.setBlockCharFormat(format);
        m_cursor.insertText(m_pending, format);
        m_pending.clear();
    }

    QTextCharFormat charFormat() const {
        QTextCharFormat format;
        // Without a font of its own the text uses the number given by \deff. A number missing from
        // the table leaves the family unset.
        const auto font = m_fonts.constFind(m_state.font >= 0 ? m_state.font : m_defaultFont);
        if (font != m_fonts.constEnd() && !font->isEmpty())
            format.setFontFamilies({*font});
        // Dividing by 2.0 keeps half sizes: 25 becomes 12.5 points.
        format.setFontPointSize(m_state.halfPoints / 2.0);
        format.setFontWeight(m_state.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(m_state.italic);
        format.setFontUnderline(m_state.underline);
        // An index outside the table, or an entry without a colour, sets no foreground.
        if (m_state.color >= 0 && static_cast<std::size_t>(m_state.color) < m_colors.size() &&
            m_colors[m_state.color].isValid())
            format.setForeground(m_colors[m_state.color]);
        return format;
    }

    QTextBlockFormat blockFormat() const {
        QTextBlockFormat format;
        format.setAlignment(m_state.alignment);
        return format;
    }

    // A reference, so the input string has to outlive the reader.
    const QString& m_input;
    qsizetype m_pos = 0;
    bool m_ended = false;
    QTextCursor m_cursor;
    State m_state;
    std::vector<State> m_stack;
    // Groups now open beyond maxDepth.
    int m_overflow = 0;
    int m_skip = 0; // stand-in characters of a \u still to drop
    QString m_pending;
    int m_defaultFont = 0;
    QHash<int, QString> m_fonts;
    QString m_fontName;
    std::vector<QColor> m_colors;
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    bool m_colorGiven = false;
};

} // namespace

void readRtf(QTextDocument* document, const QString& rtf) {
    // The document's own setting is kept and put back at the end, so that loading leaves no undo
    // steps.
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    document->clear();
    Reader(document, rtf).run();
    document->setUndoRedoEnabled(undo);
}

void readRtf(QTextDocument* document, const QByteArray& rtf) {
    // Each byte gives exactly one character, so the transform below fills the whole string.
    QString text(rtf.size(), Qt::Uninitialized);
    std::transform(rtf.begin(), rtf.end(), text.begin(),
                   [](char byte) { return fromCp1252(static_cast<unsigned char>(byte)); });
    readRtf(document, text);
}

} // namespace platform
